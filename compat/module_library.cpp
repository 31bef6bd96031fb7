// Anchors the module library, which holds the code both modules share.
