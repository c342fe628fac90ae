// The D3DX text font; written by the imaging side of this module.
#pragma once
