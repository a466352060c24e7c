# korva: the two commands of the README and their helpers.
BUILD ?= build
JOBS  ?= $(shell nproc)

SAN   ?= build-san
PREFIX ?= /usr/local
WIN   ?= build-win

.PHONY: all setup build run test sanitize bench clean install uninstall windows windows-test
all: build

setup:
	@bash scripts/setup.sh

build: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# only what the game needs to start: the game, its plug-in and its model pack
run: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target korva lumora korva_models
	./$(BUILD)/korva

test: build
	@bash scripts/setup.sh --with-node
	@bash scripts/test.sh $(BUILD)

# the whole suite again with AddressSanitizer and UndefinedBehaviorSanitizer; only the
# software GL driver's own leaks are suppressed (scripts/lsan.supp)
sanitize: setup
	@bash scripts/setup.sh --with-node
	@cmake -S . -B $(SAN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVA_SANITIZE=ON -DKORVA_BENCH=OFF >/dev/null
	@cmake --build $(SAN) -j $(JOBS)
	@cc -shared -fPIC -o $(SAN)/keep_loaded.so tests/sanitize_keep_loaded.c
	@LD_PRELOAD=$(CURDIR)/$(SAN)/keep_loaded.so \
	 ASAN_OPTIONS=detect_leaks=1:verify_asan_link_order=0:detect_odr_violation=0 \
	 LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
	 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	 bash scripts/test.sh $(SAN)

bench: build
	@bash scripts/bench.sh $(BUILD)

# The Windows build, cross-compiled with MinGW-w64 into $(WIN): its own set-up (the cross
# compiler, Wine, the libraries' Debian source packages), the libraries built static,
# the game and the plug-in, and dist/korva-windows.zip. The model pack comes from the
# Linux build's generator.
windows: setup
	@bash scripts/setup_windows.sh $(WIN)/src
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target korva_models
	@JOBS=$(JOBS) bash scripts/windows_deps.sh $(WIN)
	@cmake -S . -B $(WIN) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DKORVA_WIN_DEPS=$(CURDIR)/$(WIN)/deps -DKORVA_MODELS_FROM=$(CURDIR)/$(BUILD)/models -DKORVA_BENCH=OFF >/dev/null
	@cmake --build $(WIN) -j $(JOBS) --target korva lumora korva_models
	@bash scripts/windows_zip.sh $(WIN)

# the Windows build's tests under Wine (scripts/windows_test.sh), after the Linux build
windows-test: windows build
	@cmake --build $(WIN) -j $(JOBS)
	@bash scripts/windows_test.sh $(WIN) $(BUILD)

clean:
	rm -rf $(BUILD) $(SAN) $(WIN) dist

# a Debian-style install under PREFIX (DESTDIR for staging): the launcher in
# PREFIX/games, the game and plug-in in PREFIX/lib/games/korva, the model pack in
# PREFIX/share/games/korva, the desktop entry and icon; uninstall removes what the last
# install put (the build tree's install_manifest.txt)
install: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target korva lumora korva_models korva_icon
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix $(PREFIX)

uninstall:
	@DESTDIR="$(DESTDIR)" bash scripts/install/uninstall.sh $(BUILD)/install_manifest.txt
