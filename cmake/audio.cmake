# Audio (subsystem 4): declared by its issue.
