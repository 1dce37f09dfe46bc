# Thin wrapper around CMake; the two commands of the README are all a new machine needs.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
SHOTS ?= $(BUILD)/shots

.PHONY: all deps configure build run web run-web test test-fast check-format test-sanitize bench \
  fuzz crash-test clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The game in a window where there is a display; otherwise a tour of the game played
# headless at both scales, each into its own folder of screenshots. Either way the game
# talks to a catalogue server of its own, which stops with it; the requests of the last run
# are logged in $(BUILD)/catalogue-requests.log.
TOUR_SIZES ?= 320x480 640x960
WITH_CATALOGUE = bash $(CURDIR)/scripts/with-catalogue.sh \
  $(CURDIR)/$(BUILD)/tools/catalogue/tessarion-catalogue $(CURDIR)/$(BUILD)/catalogue-requests.log
run: build
	@rm -f $(BUILD)/catalogue-requests.log
	@if [ -n "$${DISPLAY:-}$${WAYLAND_DISPLAY:-}" ]; then \
	  $(WITH_CATALOGUE) $(BUILD)/hosts/desktop/tessarion-desktop; \
	else \
	  for size in $(TOUR_SIZES); do \
	    mkdir -p $(SHOTS)/$$size && \
	    (cd $(SHOTS)/$$size && $(WITH_CATALOGUE) $(CURDIR)/$(BUILD)/hosts/headless/tessarion-shot \
	      --size $$size $(CURDIR)/hosts/headless/tour.shot >tour-events.log) || \
	      { echo "the tour stopped; its events are in $(CURDIR)/$(SHOTS)/$$size/tour-events.log"; exit 1; }; \
	    echo "screenshots written to $(CURDIR)/$(SHOTS)/$$size"; \
	  done; \
	fi

# The game as a web page in $(WEB_BUILD)/page/site: the browser toolchain and test browser,
# the libraries rebuilt for the browser from Debian's sources (once, kept in
# $(WEB_BUILD)/libs), then the page over the resources of the native build.
WEB_BUILD ?= build-web
WEB_PORT ?= 8643
web: build
	@bash scripts/install-web-deps.sh $(CURDIR)/$(WEB_BUILD)/node
	@bash scripts/build-web-libs.sh $(WEB_BUILD)/libs $(JOBS)
	@NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD)/page \
	  -DCMAKE_BUILD_TYPE=Release -DTESSARION_WEB_LIBS=$(CURDIR)/$(WEB_BUILD)/libs/prefix \
	  -DTESSARION_NATIVE_BUILD=$(CURDIR)/$(BUILD) >/dev/null
	@NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD)/page -j $(JOBS)

# The page and the catalogue it downloads from, on one loopback port.
run-web: web
	@echo "Tessarion in a browser: open the address below (Ctrl-C stops the server)"
	@$(BUILD)/tools/catalogue/tessarion-catalogue --port $(WEB_PORT) \
	  --site $(CURDIR)/$(WEB_BUILD)/page/site 2>/dev/null

# The browser tests run with the others once the page is built.
test: build web
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

# The inner loop: the native build and its tests, without the page, the browser tests and
# the sanitizer build.
test-fast: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600 -E '^web[.]'

# Fails on a C or C++ source that clang-format would change; rewrites nothing.
check-format: deps
	@bash scripts/check-format.sh

# The unit tests again in an address and undefined-behaviour sanitizer build. The JVM
# tests are left out: an instrumented library cannot be loaded into an uninstrumented java.
SANITIZE_BUILD ?= build-asan
test-sanitize: deps
	@cmake -S . -B $(SANITIZE_BUILD) -DTESSARION_SANITIZE=ON >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	@cd $(SANITIZE_BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600 -E '^android[.]'

bench: build
	@for b in $(BUILD)/bench/*/bench_*; do [ -x "$$b" ] && "$$b"; done

# libFuzzer runs of every harness under fuzz/ (clang build in build-fuzz).
FUZZ_SECONDS ?= 60
fuzz: build
	@bash fuzz/common/run-fuzzers.sh $(BUILD) build-fuzz $(JOBS) $(FUZZ_SECONDS)

# The headless host killed with SIGKILL at random moments and at chosen calls while it plays,
# saves, downloads and installs, then started again and checked (CRASH_KILLS kills; a short
# run of 20 is part of `make test`).
CRASH_KILLS ?= 200
crash-test: build
	@cmake -S . -B $(BUILD) -DCRASH_KILLS=$(CRASH_KILLS) >/dev/null
	@cmake --build $(BUILD) --target crash-test

clean:
	@rm -rf $(BUILD)
