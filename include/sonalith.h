/*
** sonalith.h -- the interface of the Sonalith tuning-file library.
**
** Sonalith reads an XML audio tuning file (root element "device_data") and
** hands its contents to a host program as plain text. Seven functions:
**
**   OpenTuningFile / CloseTuningFile   make and release a handle
**   GetFormatVersion / GetBrandAndModel fill host buffers, given a path
**   ParseSettings / ParseTuningData     return new text, released by FreeBuffer
**   FreeBuffer                          releases such a text
**
** TEXT FORMAT. Every returned text is a run of entries "name=value", one per
** line, lines separated by CR LF (0x0D 0x0A). A block header such as
** "[tuning-cp] :" is preceded by an empty line. No line break follows the last
** line; the text ends with its terminating NUL and holds no NUL before that.
** Values are the file's bytes as written: no entity is decoded, no encoding
** applied, nothing trimmed or converted.
**
** NAMES. An element's name, wherever the library uses it (the root, the
** elements it looks for, the name of a line or of a constant), is its local
** name: the part of the tag name after its first colon, later colons kept, or
** the whole tag name when it has none. So <a:vol value="1"/> gives the line
** "vol=1", and <x:endpoint> is an "endpoint". Attribute names are taken as
** written, colons included: a:value is not "value".
**
** NUL BYTES. A name or value holding a NUL byte ends at that NUL where it is
** written for the host, in a text or a host buffer: <a value="1[NUL]2"/> gives
** "a=1". In the bracketed items of an entry, a NUL in a sub-entry's value ends
** only that item's text and its brackets stay ("[g0:1][g1:2]" when g0's value
** is "1[NUL]x"), but a NUL in a sub-entry's name ends the whole value there.
** Comparisons take every byte, so a value holding a NUL equals no criterion.
**
** HOST BUFFERS. A buffer is given as a pointer and a size in bytes that counts
** the terminating NUL. A value of up to size-1 bytes is written whole with its
** NUL; a longer value leaves the empty string (never a value cut short); a
** null buffer or a size of 0 or less is not written. A buffer that a call does
** not write keeps its content.
**
** MEMORY. A text returned by ParseSettings or ParseTuningData belongs to the
** host until it passes it to FreeBuffer. Release it with FreeBuffer only, never
** with free() or delete: the host may use another C runtime with another heap.
** Texts do not depend on the handle and stay valid after CloseTuningFile.
** Each text starts a heap block of 2048 bytes, doubled whenever its next line
** would not fit: a line "name=value" asks for its name and value and 4 bytes
** more after the text before it, a header line for its name and 5 (4 when it
** is the first line). Every byte of the block from the text's NUL to the
** block's end is zero, so a host may copy the whole block (2048 bytes for a
** text that fits the first) or check the zero tail.
**
** LIMITS. Files of 4 GiB or more are refused, and so are documents in which
** one element with everything inside it takes 4 GiB or more of the parsed
** tree; elements may nest at most 1000 levels deep (the root is level 1); a
** returned text is at most 1 GiB. Beyond these, the call fails as for a bad
** file.
**
** THREADS.
**   - Any number of threads may call ParseSettings and ParseTuningData on one
**     handle at the same time: they only read it.
**   - There is no global state: calls on different handles, and the path-based
**     queries, never share anything.
**   - CloseTuningFile must not overlap any other call on the same handle.
**
** No function raises an exception, reads configuration, or logs; failures are
** reported only through results (a null handle, a null text, untouched buffers).
*/
#ifndef SONALITH_H
#define SONALITH_H

#include <stdint.h>

/*
** The library's version, for a host to test at compile time, e.g.
** #if SONALITH_VERSION_MAJOR >= 2. The build takes the project's version from
** these four lines: change them together.
*/
#define SONALITH_VERSION_MAJOR 1
#define SONALITH_VERSION_MINOR 0
#define SONALITH_VERSION_PATCH 0
#define SONALITH_VERSION_STRING "1.0.0"

/* How the seven functions are exported and called, for every build and host. */
/* clang-format off */
#if defined(_WIN32)
#  if defined(SONALITH_BUILDING)
#    define SONALITH_API __declspec(dllexport)
#  else
#    define SONALITH_API __declspec(dllimport)
#  endif
#  define SONALITH_CALL __cdecl
#else
#  if defined(SONALITH_BUILDING)
#    define SONALITH_API __attribute__((visibility("default")))
#  else
#    define SONALITH_API
#  endif
#  define SONALITH_CALL
#endif
/* clang-format on */

#ifdef __cplusplus
extern "C" {
#endif

/* An open tuning file: the element tree parsed from it. Opaque to the host. */
typedef struct SonalithTuningFile SonalithTuningFile;

/*
** Reads and parses the file at path (NUL-terminated, UTF-8) and returns a new
** handle, or null: for a null path, a file that is missing, a directory,
** unreadable or named by invalid UTF-8, a document that is not well-formed
** enough to read, or exhausted memory. A file whose root element is not
** "device_data" still gives a handle; ParseSettings and ParseTuningData refuse
** it. The file is read whole and closed before the call returns, so it may be
** changed or deleted while the handle is open. The host owns the handle until
** it passes it to CloseTuningFile.
*/
SONALITH_API SonalithTuningFile* SONALITH_CALL OpenTuningFile(const char* path);

/*
** Releases the handle and everything behind it. Closing a null handle is a
** harmless no-op. Afterwards the handle is invalid; texts obtained from it stay
** valid.
*/
SONALITH_API void SONALITH_CALL CloseTuningFile(SonalithTuningFile* handle);

/*
** Releases a text returned by ParseSettings or ParseTuningData. Freeing a null
** text is a harmless no-op. Each text is freed once; may be called on any thread.
*/
SONALITH_API void SONALITH_CALL FreeBuffer(char* buffer);

/*
** Writes the format version, the "value" attribute of the root's first
** "xml_version" child, into buffer (see HOST BUFFERS). Opens and parses the file
** within the call and releases it before returning. The buffer is left untouched
** when the file does not open, its root is not "device_data", or the element or
** attribute is missing.
*/
SONALITH_API void SONALITH_CALL GetFormatVersion(const char* path, char* buffer, int32_t size);

/*
** Writes the "brand" and "model" attributes of the root's first "endpoint"
** child into the two buffers (see HOST BUFFERS), the brand first. Each buffer
** whose attribute is missing is left untouched; both are untouched when the file
** does not open, its root is not "device_data", or it has no "endpoint" child.
** Later endpoints are never consulted.
*/
SONALITH_API void SONALITH_CALL GetBrandAndModel(const char* path, char* brand, int32_t brandSize,
                                                 char* model, int32_t modelSize);

/*
** Returns the children of the root's first "setting" element as text, one line
** "name=value" each in document order: the child's element name and its
** "value" attribute. A child without "value" gives "name=". A "setting" element
** without children, or a file without one, gives the empty text (non-null).
** Null for a null handle, a root not named "device_data", or exhausted memory.
** Free the result with FreeBuffer.
*/
SONALITH_API char* SONALITH_CALL ParseSettings(const SonalithTuningFile* handle);

/*
** Searches the root's "endpoint" children in document order for those whose
** "type" equals endpointType and whose "operating_mode", "brand" and "model"
** equal the other three criteria (an empty criterion matches any value), and
** within each the "profile" children for one whose "type" equals profileType:
** the first such profile wins, so an endpoint that matches but holds no such
** profile is passed over for a later one that does. Returns:
**
**   frequency=F
**   <empty line>
**   [tuning-cp] :
**   name=value            one line per child of the profile's "tuning-cp"
**   <empty line>
**   [tuning-vlldp] :
**   name=value            one line per child of its "tuning-vlldp"
**
** Constants come from the children of the root's first "constant" element: a
** child with "target" (else "gain") defines the constant of its element name;
** a child with neither sets the constant "frequency" from its "fs_48000". When
** several set one name, the last in document order wins. F is "frequency".
** An entry's value is its first attribute: "value" gives its text, "preset" the
** constant of that name; any other first attribute, or none, gives the empty
** text. An entry with children gives instead "[child:value]" for each child, one
** after another, resolved the same way.
**
** Comparisons are exact: same bytes, case-sensitive, no trimming. An endpoint or
** profile lacking an attribute that a test reaches is passed over; a child of
** "constant" with none of "target", "gain", "fs_48000" is skipped; a profile
** without "tuning-cp" or "tuning-vlldp" leaves that block (header and lines) out.
**
** Returns null when any argument is null, the root is not "device_data", nothing
** matches, there is no frequency constant, a "preset" names a missing constant,
** or memory runs out. Free the result with FreeBuffer.
*/
SONALITH_API char* SONALITH_CALL ParseTuningData(const SonalithTuningFile* handle,
                                                 const char* endpointType,
                                                 const char* operatingMode, const char* brand,
                                                 const char* model, const char* profileType);

#ifdef __cplusplus
}
#endif

#endif /* SONALITH_H */
