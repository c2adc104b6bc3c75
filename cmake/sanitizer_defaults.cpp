// Default options of the sanitizer runtimes, linked into every program of a sanitizer or fuzz
// build, so that any run of any of them (a test, the game, the picture generator) behaves the
// same without environment variables. CommandLine given in ASAN_OPTIONS or UBSAN_OPTIONS still win.

#define NUI_SANITIZER_HOOK extern "C" __attribute__((used, visibility("default"))) const char*

// In the sanitizer build leaks are not looked for at exit: a windowed run loads the system's GL
// driver, which is unloaded before the check and leaves allocations in a module without a name
// that no suppression can match, and the font libraries keep their caches for good. The fuzz
// build looks for them, after every input (libFuzzer's leak check): its targets open no window.
NUI_SANITIZER_HOOK __asan_default_options() {
#ifdef NUI_FUZZ_BUILD
    return "detect_leaks=1:strict_string_checks=1";
#else
    return "detect_leaks=0:strict_string_checks=1:check_initialization_order=1:"
           "strict_init_order=1";
#endif
}

NUI_SANITIZER_HOOK __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
