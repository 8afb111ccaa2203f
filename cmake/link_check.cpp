// Nothing of its own: the shared object that links one layer alone, to
// prove that the layer needs nothing above it.
