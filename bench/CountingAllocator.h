// Counts every allocation of the program it is linked into: a header in front of each block
// holds its size. The engine's item records live in Tarnel.dll's own heap and are not counted.
#pragma once

long long LiveBytes();
long long LiveBlocks();
