#!/usr/bin/env bash
# In-app launch cost against a bare write(2), on a pseudo-terminal.
set -euo pipefail
build=${1:-build}
"$build/bin/quillomat-bench-launch" 2000
