/* The C ABI between the compiler adapter (src/adapter.rs, or the standalone host
 * of the tests) and the C++ core. src/abi.rs mirrors it, and its tests read
 * this file: a code or record changed here fails them until it changes there.
 *
 * A stream crosses into the core as a flat array of `VireoInToken`. A nested
 * group crosses as a handle only: the core asks for its contents through
 * `VireoHost::fetch_group` when, and only when, a reader enters it. The core
 * answers with a flat array of `VireoOutToken` ops; `VIREO_OUT_HOST` hands a
 * token back by handle, so the compiler gets its own token (spans and the
 * literal's exact text) back without the core ever copying its contents, and
 * `VIREO_OUT_HOST_AT` does the same at a span the core chose.
 *
 * Span ids index a table kept by the host side. Id 0 is the call site.
 * Every pointer handed to the core stays valid until the entry returns.
 */
#ifndef VIREO_HOST_ABI_H
#define VIREO_HOST_ABI_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
  VIREO_GROUP = 0,
  VIREO_IDENT = 1,
  VIREO_PUNCT = 2,
  VIREO_LITERAL = 3,
};

enum {
  VIREO_PARENTHESIS = 0,
  VIREO_BRACE = 1,
  VIREO_BRACKET = 2,
  VIREO_NONE = 3,
};

enum {
  VIREO_ALONE = 0,
  VIREO_JOINT = 1,
};

/* One top-level token tree of a host stream. */
typedef struct VireoInToken {
  const char* text; /* ident (with `r#` when raw) or literal as written */
  uint32_t text_len;
  uint32_t span;     /* for a group: the span of the whole group */
  uint32_t handle;   /* the host's id of this tree; for a group, also the key of fetch_group */
  uint8_t tag;       /* VIREO_GROUP, VIREO_IDENT, VIREO_PUNCT, VIREO_LITERAL */
  uint8_t delimiter; /* groups */
  uint8_t spacing;   /* puncts */
  uint8_t ch;        /* puncts: one ASCII character */
} VireoInToken;

typedef struct VireoInStream {
  const VireoInToken* tokens;
  size_t len;
} VireoInStream;

/* Host services for one call. `fetch_group` returns 0 and fills `out` on
 * success; any other value means the host failed (a caught panic, say). */
typedef struct VireoHost {
  void* ctx;
  int32_t (*fetch_group)(void* ctx, uint32_t handle, VireoInStream* out);
} VireoHost;

enum {
  VIREO_OUT_HOST = 0,    /* the host's token `handle`, unchanged */
  VIREO_OUT_IDENT = 1,   /* text: the name, `r#` prefix for a raw one */
  VIREO_OUT_PUNCT = 2,   /* ch, spacing */
  VIREO_OUT_LITERAL = 3, /* text: one literal token as source text */
  VIREO_OUT_STRING = 4,  /* text: the value of a string literal to make */
  VIREO_OUT_OPEN = 5,    /* delimiter; the group's span is `span` */
  VIREO_OUT_CLOSE = 6,
  /* the host's token `handle` set to span `span`, even where that is its
   * own; a group's contents stay as they are, both its delimiters take it */
  VIREO_OUT_HOST_AT = 7,
};

typedef struct VireoOutToken {
  const char* text;
  uint32_t text_len;
  uint32_t span;
  uint32_t handle;
  uint8_t op;
  uint8_t delimiter;
  uint8_t spacing;
  uint8_t ch;
} VireoOutToken;

enum {
  VIREO_STATUS_OK = 0,     /* `tokens` is the expansion */
  VIREO_STATUS_FAILED = 1, /* the expansion failed with `message` */
};

/* What an entry returns. The core owns the memory until vireo_release. */
typedef struct VireoResult {
  int32_t status;
  const VireoOutToken* tokens;
  size_t len;
  const char* message;
  size_t message_len;
  void* owner;
} VireoResult;

typedef void (*VireoAttributeEntry)(const VireoHost* host, VireoInStream args, VireoInStream item,
                                    VireoResult* out);
typedef void (*VireoFunctionEntry)(const VireoHost* host, VireoInStream input, VireoResult* out);

/* The eight entries, `vireo_main` to `vireo_select_priv_clean_pattern`, in
 * the order of the macro table, host/boundary/entries.def. */
#define VIREO_ATTRIBUTE_ENTRY(name)                                                \
  void vireo_##name(const VireoHost* host, VireoInStream args, VireoInStream item, \
                    VireoResult* out);
#define VIREO_FUNCTION_ENTRY(name) \
  void vireo_##name(const VireoHost* host, VireoInStream input, VireoResult* out);
#include "host/boundary/entries.def"

/* Frees what an entry put into `result`. Safe on a zeroed result. */
void vireo_release(VireoResult* result);

#ifdef __cplusplus
}
#endif

#endif
