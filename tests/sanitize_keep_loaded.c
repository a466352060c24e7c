/* sanitize_keep_loaded.c -- preloaded into the sanitizer runs only (make sanitize): a
 * dlclose that keeps every library mapped. The software GL driver unloads its modules
 * at exit while allocations of theirs are still held; LeakSanitizer then reports those
 * with no module left to name, so no suppression can match them. Kept mapped, they are
 * reported under the driver's own names, which scripts/lsan.supp suppresses. */
int dlclose(void *handle)
{
    (void)handle;
    return 0;
}
