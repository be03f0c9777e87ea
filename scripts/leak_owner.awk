# Reads one failed test's lines from ctest's log and prints the system
# library that owns every leak LeakSanitizer reported, when leaks of that one
# library are the test's whole fault: its checks passed, nothing else was
# reported, and no frame of any leak's stack lies in this project's tree
# (given as -v root=DIR). Prints nothing otherwise.
# A leak's owner is the module of the first frame below the allocator.

function allocator(line) {
    return line ~ / in (__interceptor_|___interceptor_)?(malloc|calloc|realloc|reallocarray|strdup|strndup|posix_memalign|aligned_alloc|memalign|valloc|pvalloc|operator new(\[\])?)([ (]|$)/
}

/FAIL!|QFATAL|runtime error:|Segmentation|Aborted|terminate called|Tracer caught signal/ { other = 1 }
/ERROR: (Address|UndefinedBehavior|Thread|Memory)Sanitizer/ { other = 1 }
/^Totals: .* [1-9][0-9]* failed/ { other = 1 }

/ERROR: LeakSanitizer: detected memory leaks/ { reported = 1; next }

/^(Direct|Indirect) leak of / { leaks++; inside = 1; owned = 0; next }

inside && /^ *#[0-9]+ / {
    if (allocator($0))
        next
    if (root != "" && index($0, root) > 0)
        ours = 1
    if (owned)
        next
    owned = 1
    module = ""
    if (match($0, /\(\/[^()+]*\+0x/))
        module = substr($0, RSTART + 1, RLENGTH - 4)
    if (module !~ /^\/(usr\/)?lib(32|64)?\//) {
        ours = 1   # not a module of the system: nobody to name
        next
    }
    n = split(module, parts, "/")
    owners[parts[n]] = 1
    next
}
inside { inside = 0 }

END {
    if (!reported || !leaks || other || ours)
        exit
    count = 0
    for (name in owners) {
        count++
        owner = name
    }
    if (count == 1)
        print owner
}
