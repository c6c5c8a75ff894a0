# The two commands a new user needs: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps configure build run test bench medium fuzz clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja:
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null

configure: deps $(BUILD)/build.ninja

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/bin/korvo

test: build
	@cd $(BUILD) && ctest -j $(JOBS) --output-on-failure --timeout 300 || \
		{ status=$$?; $(CURDIR)/scripts/failed-test-output .; exit $$status; }

# Every fuzzer for FUZZ_SECONDS (the suite runs each for a few seconds only).
FUZZ_SECONDS ?= 600
fuzz: build
	@cd $(BUILD) && KORVI_FUZZ_SECONDS=$(FUZZ_SECONDS) ctest -L fuzz -j $(JOBS) --output-on-failure \
		--timeout $$(( $(FUZZ_SECONDS) + 300 ))

bench: build
	@$(BUILD)/bench/korvi_bench

medium: build
	@cmake --build $(BUILD) --target medium

clean:
	@rm -rf $(BUILD)
