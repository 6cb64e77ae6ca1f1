// How the program's heap keeps what it frees.
#pragma once

namespace rt {

// Keeps freed blocks of up to 32 MB in the heap to be reused, and the heap's free top
// unreturned up to 256 MB. glibc would otherwise hand large blocks back to the system at
// every free and fault their pages in again at the next use: a PDF page's buffers, and
// in the arena of each program thread the records and lines of a batch, which cost more
// that way than the work done with them. Safe to call more than once.
void keepFreedHeap();

}  // namespace rt
