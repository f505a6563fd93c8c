# The two set-up commands: `make run` and `make test`. Everything else is a helper of theirs.
BUILD       ?= build
ASAN_BUILD  ?= build-asan
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
XVFB        := xvfb-run -a -s "-screen 0 1280x800x24"
# Tests run side by side, two at a time (the machines have two cores); those that cannot share
# say so in CTest (RESOURCE_LOCK, RUN_SERIAL).
TEST_JOBS   ?= 2
# The benchmark programs and the screenshot tool are built only for `make bench` and
# `make screenshots`; the tests need none of them.
TOOLS       ?= OFF
SLOWEST     := python3 cmake/slowest-tests.py 10

.PHONY: deps build build-asan test run screenshots bench package kiosk-check clean

deps:
	@bash scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DQUILLOMAT_TOOLS=$(TOOLS)
	cmake --build $(BUILD)

build-asan: deps
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Debug -DQUILLOMAT_SANITIZE=ON -DQUILLOMAT_CORE_ONLY=ON
	cmake --build $(ASAN_BUILD)

# Every test through CTest (window tests offscreen, pictures under Xvfb, the end-to-end walks
# each under an X server of its own), then the window-free tests once more under
# AddressSanitizer and UndefinedBehaviorSanitizer; then the ten slowest of both runs.
test: build build-asan
	@rm -f $(BUILD)/ctest.xml $(ASAN_BUILD)/ctest.xml; status=0; \
	$(XVFB) ctest --test-dir $(BUILD) -j$(TEST_JOBS) --output-on-failure --timeout 600 \
	  --output-junit $(CURDIR)/$(BUILD)/ctest.xml || status=1; \
	ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0 UBSAN_OPTIONS=print_stacktrace=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
	  ctest --test-dir $(ASAN_BUILD) -j$(TEST_JOBS) --output-on-failure --timeout 600 \
	  --output-junit $(CURDIR)/$(ASAN_BUILD)/ctest.xml || status=1; \
	$(SLOWEST) full=$(BUILD)/ctest.xml asan=$(ASAN_BUILD)/ctest.xml; \
	exit $$status

run: build
	@bash scripts/run-console $(BUILD)

screenshots: TOOLS = ON
screenshots: build
	@bash scripts/screenshots $(BUILD)

# A release archive of the installed tree: `make package VERSION=1.2.0+3` (the version sticks
# in the build folder's cache until given again). Lands in $(BUILD)/package/. A build that
# trusts no update key is refused unless WITHOUT_UPDATES=1 asks for it, each time.
package: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) $(if $(VERSION),-DQUILLOMAT_VERSION=$(VERSION)) \
	  -DQUILLOMAT_PACKAGE_WITHOUT_UPDATES=$(if $(WITHOUT_UPDATES),ON,OFF)
	cmake --build $(BUILD) --target package

# The first thing to run on a kiosk computer: install-kiosk into a folder, and the kiosk session
# (cage, the launcher, the console) on cage's headless back-end, its picture and its watchdog.
kiosk-check: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DQUILLOMAT_TOOLS=$(TOOLS)
	cmake --build $(BUILD) --target quillomat quillomat-launch tst_install_kiosk tst_kiosk_session
	ctest --test-dir $(BUILD) -R '^tst_(install_kiosk|kiosk_session)$$' --output-on-failure --timeout 600

bench: TOOLS = ON
bench: build
	@bash bench/run $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
