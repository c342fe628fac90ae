// The subset of D3DX 8 that the game calls: sprites, texture loading and the text font.
#pragma once

#include "d3dx8_font.h"
#include "d3dx8_sprite.h"
#include "d3dx8_texture.h"
