// Bytes that make the reference module as large as a real one; written by make-padding.py.
extern const unsigned char kPadding[];
