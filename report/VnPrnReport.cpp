// The exported entry points of the report library.
