# Thin wrapper around CMake; the two commands of the README are all a new machine needs.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
SHOTS ?= $(BUILD)/shots

.PHONY: all deps configure build run test test-sanitize bench fuzz clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# A window where there is a display, otherwise the headless demo with screenshots. The
# demo scene stands in until the game has scenes to show.
run: build
	@if [ -n "$${DISPLAY:-}$${WAYLAND_DISPLAY:-}" ]; then \
	  $(BUILD)/hosts/desktop/tessarion-desktop --demo; \
	else \
	  mkdir -p $(SHOTS) && cd $(SHOTS) && \
	  $(CURDIR)/$(BUILD)/hosts/headless/tessarion-shot --demo $(CURDIR)/hosts/headless/demo.shot && \
	  echo "screenshots written to $(CURDIR)/$(SHOTS)"; \
	fi

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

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

clean:
	@rm -rf $(BUILD)
