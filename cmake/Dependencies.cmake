# Third-party libraries, all from Debian's packages (scripts/install-deps.sh).
find_package(SFML 2.5 REQUIRED COMPONENTS graphics window audio system)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(OpenGL REQUIRED)
find_package(Threads REQUIRED)
