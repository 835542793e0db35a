# Entry points: `make check` sets everything up and runs the whole test suite
# under AddressSanitizer and UndefinedBehaviorSanitizer.
PRESET ?= asan
JOBS   ?= 2

.PHONY: all deps configure build check test dev release fuzz bench clean run demo

all: build

deps:
	@./scripts/install-deps.sh

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

check: build
	@ctest --preset $(PRESET)

test: check

dev:
	@$(MAKE) --no-print-directory check PRESET=dev

release:
	@$(MAKE) --no-print-directory build PRESET=release

fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)

bench: deps
	@$(MAKE) --no-print-directory build PRESET=release
	@./build/release/bench/tarvo_bench

# The README's first command: Tarvo Desk on the user's own database (the
# first start asks where to create one). Without a display it says so in one
# line and shows the command-line tool at work on a fresh database instead.
run: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target tarvo tarvo-desk
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then exec ./build/release/tarvo-desk; fi; \
	echo "No display (DISPLAY and WAYLAND_DISPLAY are unset): showing the command-line tool instead."; \
	$(MAKE) --no-print-directory demo

# The command-line tool at work on a fresh database in a temporary folder,
# which is removed afterwards.
demo:
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target tarvo
	@set -e; dir=$$(mktemp -d); trap 'rm -rf "$$dir"' EXIT; cd "$$dir"; \
	export TARVO_HOME="$$dir/home"; \
	tarvo() { printf '\n$$ tarvo'; for a in "$$@"; do case "$$a" in *" "*) printf ' "%s"' "$$a";; *) printf ' %s' "$$a";; esac; done; echo; \
	  "$(CURDIR)/build/release/tarvo" "$$@"; }; \
	tomorrow=$$(date -d tomorrow +%F); yesterday=$$(date -d yesterday +%F); \
	tarvo new demo.tvdb; \
	tarvo add demo.tvdb --name "Write the quarterly report" --priority high --due "$$tomorrow 09:00" --estimated 2.5d; \
	tarvo add demo.tvdb --name "Water the plants" --category Home --due "$$yesterday 18:00" --estimated 15; \
	echo; echo "\$$ id=\$$(tarvo add demo.tvdb --name \"Call the dentist\" --category Home --priority urgent)"; \
	id=$$("$(CURDIR)/build/release/tarvo" add demo.tvdb --name "Call the dentist" --category Home --priority urgent); \
	tarvo list demo.tvdb; \
	tarvo done demo.tvdb "$$id"; \
	tarvo list demo.tvdb --done no --category Home; \
	tarvo list demo.tvdb --done no --due-before "$$(date +%F)" --count; \
	tarvo info demo.tvdb; \
	echo; echo "\$$ tarvo dump demo.tvdb | head -n 10 | cut -c 1-100"; \
	"$(CURDIR)/build/release/tarvo" dump demo.tvdb | head -n 10 | cut -c 1-100; \
	echo; echo "See README.md for every command and the dump's JSON."

clean:
	@rm -rf build
