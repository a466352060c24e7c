// platform_font_ft.h -- the FreeType half of the glyph rasteriser, shared by each
// system's face finder (platform_font_posix.cpp, platform_font_win32.cpp).
#pragma once
#include <stdint.h>

// Starts FreeType once; 1 when it is up.
int ft_lib_up(void);
// Opens face index of file at pixelHeight as a handle of platform_font.h (a face already
// open with the same file, size and weight is shared); -1 when it will not open.
int ft_open_face(const char *file, int index, const char *family, int pixelHeight, int bold);
// 1 when face index of file holds a glyph for each of the n codes; its family name and
// the file's number of faces are given either way when the face opens.
int ft_file_has(const char *file, int index, const uint16_t *codes, int n, char *family, int familySize,
                int *numFaces);
