// Linked into the sanitizer builds of test programs that draw with GL (see Modules.cmake).
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
