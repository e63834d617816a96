// Stand-in for the libc++ checks of the cross stage (README.md).
#pragma once
#define _LITTLE_ENDIAN 1234
#define _BIG_ENDIAN 4321
#define _BYTE_ORDER _LITTLE_ENDIAN
