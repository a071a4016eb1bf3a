# The studio-style sound engine over SDL audio (platform/audio): declared by its issue.
