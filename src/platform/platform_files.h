// platform_files.h -- what each system's half of the platform layer gives the shared
// small-file code (platform_files.cpp).
#pragma once

// Removes full when it is a temporary a killed save left: a regular file of its own,
// untouched for a minute. 1 when it went.
int sys_remove_if_stale(const char *full);
