#!/usr/bin/env bash
# Installs what is missing, builds the game and its tests into build/, runs every
# test, then builds again with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-asan/ and runs the whole suite there too.  Exits non-zero on any
# failure or sanitizer report.
set -euo pipefail
FW_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$FW_ROOT/tools/setup.sh"
fw_install_packages

jobs="$(fw_jobs)"

echo "== build (build/)"
fw_build "$FW_ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== tests (build/)"
(cd "$FW_ROOT/build" && ctest --output-on-failure -j "$jobs")
echo "== campaign table (build/campaign.md)"
cat "$FW_ROOT/build/campaign.md"

echo "== build with sanitizers (build-asan/)"
# The content is the same in both builds: the sanitizer build uses build/'s.
# It is a unity build (a few sources to a compilation), which takes half the
# time; build/ compiles each source on its own, so a missing include still shows.
fw_build "$FW_ROOT/build-asan" -DCMAKE_BUILD_TYPE=Debug -DFLEECEWICK_SANITIZE=ON \
  -DFLEECEWICK_CONTENT_DIR="$FW_ROOT/build" -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16
echo "== tests with sanitizers (build-asan/)"
# intercept_tls_get_addr=0: the runtime of GCC 12 can mistake a dynamic TLS block
# (Mesa's driver has them) for an old glibc header, and its leak tracer then
# crashes at exit on a run that leaked nothing.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:halt_on_error=1:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
(cd "$FW_ROOT/build-asan" && ctest --output-on-failure -j "$jobs")
echo "== all tests passed"
