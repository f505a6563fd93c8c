# The fuzz targets, each a fuzz_<name>.cpp here with its corpus in corpus/<name>/. Shared by the
# libFuzzer build (bench/fuzz/CMakeLists.txt) and the corpus replay tests (tests/fuzz).
set(QUILLOMAT_FUZZ_DIR ${CMAKE_SOURCE_DIR}/bench/fuzz)
set(QUILLOMAT_FUZZ_TARGETS device machine order price launch_config version route error_body update_description update_signature update_package)
