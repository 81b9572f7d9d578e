# The whole set-up: `make run` and `make test` install what is missing, build and go.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test bench clean

deps:
	@scripts/install-deps

# A compiler warning fails the build folder that `make test` makes (CI's); the folder of
# `make run` or `make bench` only shows it. A folder keeps what it was made with.
WERROR ?= OFF
test: WERROR = ON

configure: deps
	@test -f $(BUILD)/build.ninja || cmake -S . -B $(BUILD) -G Ninja -DZEL_WERROR=$(WERROR)

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@scripts/run-zel $(BUILD)

test: build
	@scripts/run-tests $(BUILD)

bench: build
	@scripts/run-bench $(BUILD)

clean:
	rm -rf $(BUILD)
