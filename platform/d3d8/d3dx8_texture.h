// Texture loading from image files; written by the imaging side of this module.
#pragma once
