// Sanitizer builds only: Mesa unloads its driver at eglTerminate, and LeakSanitizer then reports
// the driver's own allocations as leaks from an unknown module. Keeping shared objects loaded
// lets it attribute (and suppress) them.
extern "C" int dlclose(void*) { return 0; }
