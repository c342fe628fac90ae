// The audio compression manager's one query that the game makes.
#pragma once

#include "mmsystem.h"

struct AcmObject;
using HACMOBJ = AcmObject*;

constexpr UINT ACM_METRIC_MAX_SIZE_FORMAT = 50;

// ACM_METRIC_MAX_SIZE_FORMAT (with no object) writes the DWORD size of the largest format record
// that can be converted: the layer knows PCM only, so that is a WAVEFORMATEX.
MMRESULT acmMetrics(HACMOBJ object, UINT metric, LPVOID value);
