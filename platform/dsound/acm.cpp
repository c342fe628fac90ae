/*
 * Answers only the maximum-format-size query, and only for a null object, with the size of a
 * WAVEFORMATEX.
 */
#include "msacm.h"

MMRESULT acmMetrics(HACMOBJ object, UINT metric, LPVOID value) {
    if (metric != ACM_METRIC_MAX_SIZE_FORMAT) return MMSYSERR_NOTSUPPORTED;
    if (object != nullptr) return MMSYSERR_INVALHANDLE;
    if (value == nullptr) return MMSYSERR_INVALPARAM;
    *static_cast<DWORD*>(value) = sizeof(WAVEFORMATEX);
    return MMSYSERR_NOERROR;
}
