// Default options of the sanitizer runtimes, linked into every program of a sanitizer or fuzz
// build, so that any run of any of them (a test, the game, the picture generator) behaves the
// same without environment variables. Options given in ASAN_OPTIONS, UBSAN_OPTIONS or
// LSAN_OPTIONS still win.

#define NUI_SANITIZER_HOOK extern "C" __attribute__((used, visibility("default"))) const char*

NUI_SANITIZER_HOOK __asan_default_options() {
    return "detect_leaks=1:strict_string_checks=1:check_initialization_order=1:"
           "strict_init_order=1";
}

NUI_SANITIZER_HOOK __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

// Quiet about the suppressions below: a normal run prints nothing on standard error.
NUI_SANITIZER_HOOK __lsan_default_options() { return "print_suppressions=0"; }

// Memory the system's font and text libraries keep for the life of the process (their caches
// and parsed configuration) is not ours to free.
NUI_SANITIZER_HOOK __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libpango-1.0.so\n"
           "leak:libpangoft2-1.0.so\n";
}
