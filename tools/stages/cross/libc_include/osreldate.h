// Stand-in for the libc++ checks of the cross stage (README.md).
#pragma once
#define __FreeBSD_version 1300000
