// Sanitizer settings for every test program, so a plain `ctest` behaves like CI.
// The leaks the checker passes over are in leak_suppressions.cpp.
extern "C" {

// The runtime of GCC 12 takes a dynamic TLS block whose address happens to end
// in 0x010 for the header of a glibc older than 2.25 and reads a bogus range from
// before it, so the leak check at exit crashes in its tracer now and then,
// depending only on where malloc put the block. Not intercepting
// __tls_get_addr leaves those blocks alone.
const char* __asan_default_options() {
    return "detect_stack_use_after_return=1:strict_string_checks=1:intercept_tls_get_addr=0";
}

const char* __ubsan_default_options() {
    return "print_stacktrace=1:halt_on_error=1";
}
}
