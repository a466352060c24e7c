# korva: the two commands of the README and their helpers.
BUILD ?= build
JOBS  ?= $(shell nproc)

.PHONY: all setup build run test bench clean
all: build

setup:
	@bash scripts/setup.sh

build: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/korva

test: build
	@bash scripts/setup.sh --with-node
	@bash scripts/test.sh $(BUILD)

bench: build
	@bash scripts/bench.sh $(BUILD)

clean:
	rm -rf $(BUILD)
