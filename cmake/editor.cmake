# Level editor (subsystem 6): declared by its issue.
