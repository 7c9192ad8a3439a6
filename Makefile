# The two commands a newcomer needs: `make run` and `make test`. Both install
# what is missing, configure and build first.
BUILD_DIR ?= build
GAME_DIR  := $(BUILD_DIR)/game
JOBS      ?= $(shell nproc)

export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_SLOPPINESS := pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_NOHASHDIR := 1

.PHONY: all deps configure build run test clean

all: build

deps:
	bash scripts/install-deps.sh

$(BUILD_DIR)/build.ninja: CMakeLists.txt
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

configure: deps $(BUILD_DIR)/build.ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Starts the Launcher from the game folder with the client next to it, as a
# player would; a loopback update server stands in for the real one and
# publishes the development world, whose login and game server runs beside it
# until the game ends (both are built with the tests). The Launcher updates
# the folder, hands the settings over and starts Dunmarch (ARGS become the
# client's arguments; CROWD=N puts N walking characters around the start;
# MODELS=1 points chat translation's model list at the world's small one;
# GM=NAME makes that demo account's character the game master instead of
# cora's, GM=none nobody; EDITOR=1 turns on the map editor's live file and
# tile command file in the run's client settings; SET="section.key=value ..."
# writes those keys there, e.g. SET="interface.damageTextStyle=3").
run: build
	QM_RUN_CROWD=$(CROWD) QM_RUN_MODEL_LIST=$(MODELS) QM_RUN_GAME_MASTER=$(GM) QM_RUN_EDITOR=$(EDITOR) QM_RUN_SET="$(SET)" bash launcher/tools/run-with-dev-server.sh $(BUILD_DIR) $(GAME_DIR) $(ARGS)

# Tests without a display first, then those that need OpenGL under Xvfb, side
# by side too: the road tests bring a display and a network of their own, the
# rest share this one. The server must not reset when a test process leaves:
# a test that connects while it resets finds no display. Each process keeps
# Mesa's software renderer to one thread, so GL_JOBS of them share the cores
# instead of spinning against each other. A road's client draws at a capped
# rate and takes about half a core, and a road spends much of its time
# waiting on the server: GL_JOBS is three for every two cores, fewer where
# memory is short (a road takes half a GiB; one is kept for each).
GL_JOBS ?= $(shell n=$$(( $$(nproc) * 3 / 2 )); m=$$(awk '/^MemAvailable/ {print int($$2 / 1048576)}' /proc/meminfo); \
             [ "$$m" -lt "$$n" ] && n=$$m; [ "$$n" -lt 2 ] && n=2; echo $$n)
test: build
	cd $(BUILD_DIR) && ctest -LE gl --output-on-failure -j $(JOBS)
	cd $(BUILD_DIR) && LP_NUM_THREADS=1 xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" \
	  ctest -L gl --output-on-failure -j $(GL_JOBS)

clean:
	rm -rf $(BUILD_DIR)
