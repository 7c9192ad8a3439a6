#!/usr/bin/env bash
# Prints the start token the Launcher hands the client (one constant, in common/).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
sed -n 's/.*kStartToken\[\] = "\(.*\)";/\1/p' "$here/common/start_token.h"
