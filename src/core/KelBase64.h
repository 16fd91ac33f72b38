#pragma once

// Base64 (RFC 4648 alphabet, "=" fill) for code outside the app; nothing in the app calls these.
// The buffers handed out are taken with std::malloc, and the caller frees them with std::free.

// Writes the Base64 text of `length` bytes, NUL-terminated, into a new buffer stored in `*out`
// and returns the length of that text. Without data (for a non-zero length) or memory, or for a
// text too long for the result, `*out` is null and the result 0.
int kel_base64Encode(const unsigned char* data, unsigned int length, char** out);

// Decodes into a new buffer stored in `*out` and returns the number of bytes. Characters outside
// the alphabet are skipped and the first "=" ends the text; a group cut after one character
// before that "=" is an error. On an error the message goes to standard error, `*out` is null and
// the result 0.
int kel_base64Decode(const unsigned char* data, unsigned int length, unsigned char** out);

// The inner steps. The encoder writes the text and a NUL into `output`, which must hold
// (length + 2) / 3 * 4 + 1 bytes. The decoder writes at most length * 3 / 4 bytes into `output`,
// sets `*outputLength` and returns the number of errors (0 or 1).
void _base64Encode_kel(const unsigned char* input, unsigned int length, char* output);
int _base64Decode_kel(const unsigned char* input, unsigned int length, unsigned char* output,
                      unsigned int* outputLength);
