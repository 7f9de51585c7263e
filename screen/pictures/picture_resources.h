// The numbers of the built-in pictures among a Windows program's resources (pictures.rc).
#pragma once

#define SCREEN_PICTURE_UNIT_SCORE 301
#define SCREEN_PICTURE_SCORE 302
#define SCREEN_PICTURE_SPLASH 303
#define SCREEN_PICTURE_LOGO 304
