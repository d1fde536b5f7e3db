// libgcrypt's one start-up, shared by every user of the library in the
// program (the age format and ML-KEM's hashes).
#pragma once

// Sets the library up once; safe to call from any thread, any number of times.
void initGcrypt();
