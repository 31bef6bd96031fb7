// Anchors the compatibility module's library, which holds KV45MOD3's screens.
