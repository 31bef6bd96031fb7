// Anchors the main program library, which holds every screen of KV45.
