# The two commands a newcomer needs: `make demo` and `make test`.
BUILD ?= build
SAN_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
DEB_BUILD ?= build-deb
JOBS ?= $(shell nproc)

PREFIX ?= /usr/local

.PHONY: build test sanitize lint fuzz demo install deps configure clean deb deb-check

build: configure
	cmake --build $(BUILD) -j $(JOBS)

configure:
	@test -f $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

deps:
	@scripts/install-deps.sh

# Quiet: each build's output goes to its build.log, shown only when it fails,
# and of the tests only the failures (with their output) and the summary.
test: deps
	@scripts/quiet-test.sh $(BUILD) $(JOBS) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	@$(MAKE) --no-print-directory sanitize

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: deps
	@scripts/quiet-test.sh $(SAN_BUILD) $(JOBS) -DCMAKE_BUILD_TYPE=Debug -DFESTON_SANITIZE=ON

# clang-tidy over the program and the tool, with the checks of .clang-tidy,
# then clang-format and the whitespace rules over the tree; any finding fails. Kept out of `make test`: it wants clang-tidy 14 itself,
# and its findings are about the code, not about whether it works.
lint: deps configure
	@test -f $(BUILD)/compile_commands.json || cmake -S . -B $(BUILD)
	run-clang-tidy-14 -p $(BUILD) -quiet '$(CURDIR)/(src|tools)/'
	scripts/check-format.sh

# The libFuzzer targets of fuzz/, built with clang, and their seed corpora in
# $(FUZZ_BUILD)/seeds/<target>. Run one with, for example,
#   build-fuzz/shell_fuzz -max_total_time=300 build-fuzz/corpus/shell build-fuzz/seeds/shell
fuzz:
	@test -f $(FUZZ_BUILD)/CMakeCache.txt || cmake -S . -B $(FUZZ_BUILD) -G Ninja \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DFESTON_FUZZ=ON -DBUILD_TESTING=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	python3 fuzz/make_seeds.py $(FUZZ_BUILD)/seeds

# DATE=YYYY-MM-DD shows the board on that day, e.g. make demo DATE=2026-12-25.
# Quiet: the build goes to $(BUILD)/demo-build.log, shown only when it fails.
demo:
	@scripts/install-deps.sh
	@DATE="$(DATE)" scripts/demo.sh $(BUILD)

# The systemd units name the program where it is installed, so the build is
# configured for PREFIX first.
install: configure
	cmake -S . -B $(BUILD) -DCMAKE_INSTALL_PREFIX="$(PREFIX)" >/dev/null
	cmake --build $(BUILD) -j $(JOBS)
	cmake --install $(BUILD)

# The Debian package $(DEB_BUILD)/feston_VERSION_ARCH.deb, built for /usr.
deb: deps
	cmake -S . -B $(DEB_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_INSTALL_PREFIX=/usr -DFESTON_SYSTEMD_UNIT_DIR=/lib/systemd/system -DBUILD_TESTING=OFF \
	  -DFESTON_STATIC_ZLIB=OFF
	cmake --build $(DEB_BUILD) -j $(JOBS)
	scripts/make-deb.sh $(DEB_BUILD)

# lintian, systemd-analyze verify, and the packaged feston run on a board
# unpacked into a temporary root.
deb-check: deb
	scripts/check-deb.sh $(DEB_BUILD)

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(FUZZ_BUILD) $(DEB_BUILD)
