# The two set-up commands: `make run` and `make test`. Everything else is a helper of theirs.
BUILD       ?= build
ASAN_BUILD  ?= build-asan
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
XVFB        := xvfb-run -a -s "-screen 0 1280x800x24"

.PHONY: deps build build-asan test run screenshots bench package clean

deps:
	@bash scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD)

build-asan: deps
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Debug -DQUILLOMAT_SANITIZE=ON -DQUILLOMAT_CORE_ONLY=ON
	cmake --build $(ASAN_BUILD)

# Every test through CTest (window tests offscreen, pictures under Xvfb), then the
# window-free tests once more under AddressSanitizer and UndefinedBehaviorSanitizer.
test: build build-asan
	$(XVFB) ctest --test-dir $(BUILD) --output-on-failure --timeout 600
	ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0 UBSAN_OPTIONS=print_stacktrace=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure --timeout 600

run: build
	@bash scripts/run-console $(BUILD)

screenshots: build
	@bash scripts/screenshots $(BUILD)

# A release archive of the installed tree: `make package VERSION=1.2.0+3` (the version sticks
# in the build folder's cache until given again). Lands in $(BUILD)/package/. A build that
# trusts no update key is refused unless WITHOUT_UPDATES=1 asks for it, each time.
package: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) $(if $(VERSION),-DQUILLOMAT_VERSION=$(VERSION)) \
	  -DQUILLOMAT_PACKAGE_WITHOUT_UPDATES=$(if $(WITHOUT_UPDATES),ON,OFF)
	cmake --build $(BUILD) --target package

bench: build
	@bash bench/run $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
