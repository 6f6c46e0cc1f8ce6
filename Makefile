# The two commands a newcomer needs:
#   make run   installs what is missing, builds and starts Quorvane
#   make test  installs what is missing, builds and runs every test
# Both work from a clean clone on a fresh Debian 12 machine.

JOBS        ?= $(shell nproc)
RUN_DIR     := build/run
TEST_DIR    := build/test
CMAKE_GEN   := -G Ninja

.PHONY: all run test build build-test bench deps clean fuzz associations

all: build

deps:
	@sh scripts/install-deps.sh

$(RUN_DIR)/build.ninja: | deps
	cmake -S . -B $(RUN_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_BUILD_TESTS=OFF

build: deps $(RUN_DIR)/build.ninja
	cmake --build $(RUN_DIR) -j $(JOBS) --target quorvane

run: build associations
	$(RUN_DIR)/quorvane $(ARGS)

# Lets the desktop open .plan and .layout files with this build: the desktop
# entry and the MIME types go to the user's XDG data folder.
associations: build
	@d="$${XDG_DATA_HOME:-$$HOME/.local/share}"; \
	mkdir -p "$$d/applications" "$$d/mime/packages" && \
	cp resources/quorvane-mime.xml "$$d/mime/packages/" && \
	sed 's|^Exec=.*|Exec="$(CURDIR)/$(RUN_DIR)/quorvane" %f|' resources/quorvane.desktop > "$$d/applications/quorvane.desktop" && \
	{ command -v update-mime-database >/dev/null && update-mime-database "$$d/mime" || true; }

$(TEST_DIR)/build.ninja: | deps
	cmake -S . -B $(TEST_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug \
	    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DQV_SANITIZE=ON

build-test: deps $(TEST_DIR)/build.ninja
	cmake --build $(TEST_DIR) -j $(JOBS)

test: build-test
	cd $(TEST_DIR) && \
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	xvfb-run -a -s "-screen 0 1600x1200x24" ctest --output-on-failure -j $(JOBS)

bench: deps $(RUN_DIR)/build.ninja
	sh scripts/install-deps.sh bench
	cmake $(RUN_DIR) > /dev/null
	cmake --build $(RUN_DIR) -j $(JOBS) --target quorvane_bench
	$(RUN_DIR)/bench/quorvane_bench

# make fuzz   builds the fuzz targets with clang and runs the object reader
#             fuzzer and then the record file fuzzer for FUZZ_TIME seconds
#             each over their seeds in fuzz/corpus and fuzz/corpus-records
#             (new inputs they find are kept under build/fuzz/).
FUZZ_DIR    := build/fuzz
FUZZ_TIME   ?= 60

$(FUZZ_DIR)/build.ninja: | deps
	cmake -S . -B $(FUZZ_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug \
	    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DQV_SANITIZE=ON -DQV_FUZZ=ON \
	    -DQV_BUILD_TESTS=OFF -DQV_BUILD_BENCH=OFF

fuzz: deps
	sh scripts/install-deps.sh fuzz
	$(MAKE) $(FUZZ_DIR)/build.ninja
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target object_reader_fuzz record_file_fuzz
	mkdir -p $(FUZZ_DIR)/corpus
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	$(FUZZ_DIR)/fuzz/object_reader_fuzz -max_total_time=$(FUZZ_TIME) -timeout=10 \
	    $(FUZZ_DIR)/corpus fuzz/corpus
	mkdir -p $(FUZZ_DIR)/corpus-records
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	$(FUZZ_DIR)/fuzz/record_file_fuzz -max_total_time=$(FUZZ_TIME) -timeout=10 \
	    $(FUZZ_DIR)/corpus-records fuzz/corpus-records

clean:
	rm -rf build
