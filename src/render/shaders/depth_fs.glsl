// pDepth fragment stage: depth only, no colour written.
#version 130
void main() {}
