# asndjob.tcl: the job script of a node.  The management console runs it
# for every job on the node, as
#
#     tclsh asndjob.tcl OPERATION  < PARAMETERS
#
# with an argument vector (never through a shell), the job's parameters on
# standard input (each followed by a NUL byte, so that none of them, a
# password among them, stands on a command line), and reads what it prints
# as the job's output.  The node tree, the environment it is given and the
# output conventions are described in platform/node/README.md.
#
# Safety rules kept throughout:
#   1. Parameter and input-file texts are data.  They are never evaluated,
#      substituted, used as a pattern or as an option, and never echoed into
#      the output (a text could otherwise plant the markers that the trace
#      manager parses).
#   2. Every file the script creates, changes or removes lies inside the
#      node tree: names that become file names are letters, digits and
#      underscores (a results file may add one extension), installation
#      homes must be listed in the node's "homes" file, and paths are built
#      by joining those checked names to the tree's directories.
#   3. Output lines end in CR LF; a line holding only the record separator
#      character (\x1e) hands everything printed before it to the console as
#      one intermediate notification.

fconfigure stdout -translation crlf

# The node-job messages; their texts are those of the QEL message file.
set ::Messages {
    148 "The collection job is still running."
    158 "The collection has completed."
    176 "The collection was formatted (ID=%d)."
    177 "The node formats the collected data itself."
}

# Prints message `number` as "QEL-nnnnn: text"; `value` fills a %d.
proc Message {number {value 0}} {
    set text [dict get $::Messages $number]
    puts [format "QEL-%05d: %s" $number [format $text $value]]
}

# Hands the output printed so far to the console as one notification.
proc Report {} {
    puts "\x1e"
    flush stdout
}

# The running marker of a collection that this job started, while it runs;
# a start that fails half-way must not leave its collection marked running.
set ::RunningMarker ""
# The lock on the results file of the collection that this job writes.
set ::ResultsLock ""

# Ends the job as failed with `text`, which names no parameter's text other
# than names already checked.
proc Fail {text} {
    puts $text
    if {$::RunningMarker ne ""} {
        catch {file delete $::RunningMarker}
    }
    if {$::ResultsLock ne ""} {
        catch {file delete $::ResultsLock}
    }
    exit 1
}

proc IsName {text} {
    return [regexp {^[A-Za-z0-9_]+$} $text]
}

proc IsFileName {text} {
    return [regexp {^[A-Za-z0-9_]+(\.[A-Za-z0-9_]+)?$} $text]
}

proc IsNumber {text} {
    return [regexp {^[0-9]{1,9}$} $text]
}

# The value of a checked run of digits, read as decimal: Tcl's expressions
# would read a leading zero as octal ("010" as 8) or fail on "09".
proc Decimal {text} {
    scan $text %d value
    return $value
}

proc Now {} {
    return [clock format [clock seconds] -format "%Y-%m-%d %H:%M:%S"]
}

# The lines of a file of the node tree, comments ("#") and blank lines
# dropped, each as {line-number text}.  A missing file gives no lines.
proc TreeLines {path} {
    set lines {}
    if {![file isfile $path]} {
        return $lines
    }
    set f [open $path r]
    set number 0
    while {[gets $f line] >= 0} {
        incr number
        set line [string trimright $line "\r"]
        set trimmed [string trim $line]
        if {$trimmed eq "" || [string index $trimmed 0] eq "#"} {
            continue
        }
        lappend lines [list $number $line]
    }
    close $f
    return $lines
}

proc TreeError {path number} {
    Fail "The node tree is damaged: [file tail $path] line $number does not have the expected form."
}

# The installation homes listed in ROOT/homes, in their order.  A home is a
# node-side absolute path: "/"-separated parts of letters, digits, ".", "_"
# and "-", none of them "." or "..".
proc Homes {} {
    set path "$::Root/homes"
    set homes {}
    foreach entry [TreeLines $path] {
        lassign $entry number line
        set home [string trim $line]
        if {![regexp {^(/[A-Za-z0-9_.-]+)+$} $home]} {
            TreeError $path $number
        }
        foreach part [lrange [split $home /] 1 end] {
            if {$part eq "." || $part eq ".."} {
                TreeError $path $number
            }
        }
        lappend homes $home
    }
    return $homes
}

# The directory of installation home `home`, which must be one of the
# node's homes (compared exactly).
proc HomeDir {home} {
    if {[lsearch -exact [Homes] $home] < 0} {
        Fail "The installation home is not one of this node's homes."
    }
    return "$::Root$home"
}

# The start input file as a dictionary of its "key= value" lines; "regid"
# and "fdf_file" lines are collected as lists.  An absent input gives an
# empty dictionary.
proc ReadInput {} {
    set input [dict create fdf_file {} regid {}]
    if {$::InputPath eq ""} {
        return $input
    }
    if {![file isfile $::InputPath]} {
        Fail "The job's input file is missing."
    }
    set f [open $::InputPath r]
    while {[gets $f line] >= 0} {
        set line [string trimright $line "\r"]
        set at [string first "=" $line]
        if {$at < 1} {
            continue
        }
        set key [string range $line 0 [expr {$at - 1}]]
        set value [string range $line [expr {$at + 1}] end]
        if {[string index $value 0] eq " "} {
            set value [string range $value 1 end]
        }
        if {$key eq "fdf_file" || $key eq "regid"} {
            dict lappend input $key $value
        } else {
            dict set input $key $value
        }
    }
    close $f
    return $input
}

proc InputValue {input key} {
    if {[dict exists $input $key]} {
        return [dict get $input $key]
    }
    return ""
}

# The collection named by the input file, checked: {name results-file data-file}.
proc InputCollection {input} {
    set name [InputValue $input col_name]
    set cdf [InputValue $input cdf_file]
    set dat [InputValue $input dat_file]
    if {![IsName $name]} {
        Fail "The collection name is not a valid name (letters, digits and underscores)."
    }
    if {![IsFileName $cdf] || ($dat ne "" && ![IsFileName $dat])} {
        Fail "The collection's file names are not valid file names."
    }
    if {$dat eq ""} {
        set dat "$name.dat"
    }
    return [list $name $cdf $dat]
}

# The format destination of the input file, checked: {service user}, each
# empty when absent.  Control characters would break the records of
# formatted collections, so they are refused.
proc FormatDestination {input} {
    set service [InputValue $input service]
    set user [InputValue $input username]
    if {[regexp {[\x00-\x1f]} "$service$user"]} {
        Fail "The format destination holds control characters."
    }
    return [list $service $user]
}

proc CollectionsDir {homeDir} {
    set dir "$homeDir/ovlo/collections"
    file mkdir $dir
    return $dir
}

# Runs `script` in the caller's frame; a failure (a full disk, an I/O
# error) fails the job naming the collection's file and the system's
# reason, never the channel's name.
proc Writing {what name script} {
    if {[catch {uplevel 1 $script} problem]} {
        if {[lindex $::errorCode 0] eq "POSIX"} {
            set problem [lindex $::errorCode 2]
        }
        Fail "The collection $name could not write its $what: $problem."
    }
}

proc WriteFile {path text {mode w}} {
    set f [open $path $mode]
    fconfigure $f -translation lf
    puts -nonewline $f $text
    close $f
}

proc ReadFile {path} {
    set f [open $path r]
    set text [read $f]
    close $f
    return $text
}

# The node's formatter program and the services file of the node's
# databases that it logs on through.
proc Formatter {homeDir} {
    set program "$homeDir/ovlo/bin/ovlofmt"
    if {![file executable $program]} {
        Fail "The installation home has no formatter (ovlo/bin/ovlofmt)."
    }
    return $program
}

# Keeps a formatter's text from planting the markers that the trace
# manager reads in a job's output (it may quote a server's message, and the
# server may quote the user name).
proc Neutral {text} {
    return [string map {"QEL-" "QEL -" "(ID=" "(ID ="} [string trim $text]]
}

# Runs the formatter with `values` on its standard input, each followed by
# a NUL byte (a password among them never stands on a command line).
# Answers {ok output}.
proc RunFormatter {homeDir mode values} {
    set program [Formatter $homeDir]
    set chan [open [list | $program $mode 2>@1] r+]
    fconfigure $chan -translation binary
    set payload ""
    foreach value [linsert $values 0 "$::Root/sqlservices"] {
        append payload [encoding convertto [encoding system] $value] "\0"
    }
    puts -nonewline $chan $payload
    flush $chan
    chan close $chan write
    set output [read $chan]
    set ok [expr {![catch {close $chan}]}]
    return [list $ok [encoding convertfrom [encoding system] $output]]
}

# Formats the collection's data file into the destination of the input
# file and records the formatted copy in NAME.fmt; answers the collection
# number that the destination database gave it.
proc FormatCollection {homeDir dir name dat input service user} {
    set full [InputValue $input full_format]
    if {$full eq ""} {
        set full 1
    }
    set commit [InputValue $input commit_after]
    if {$commit eq ""} {
        set commit 1000
    }
    if {($full ne "0" && $full ne "1") || ![IsNumber $commit]} {
        Fail "The format mode or commit interval of the job's input is not valid."
    }
    set password [InputValue $input password]
    lassign [RunFormatter $homeDir format [list $service $user $password "$dir/$dat" $full $commit]] \
        ok output
    # The number is the last line; a server's notices may come before it.
    set id [string trim [lindex [split [string trim $output] "\n"] end]]
    if {!$ok || ![IsNumber $id]} {
        Fail "The collection $name was not formatted: [Neutral $output]"
    }
    WriteFile "$dir/$name.fmt" "$id\t$service\t$user\t$full\n" a
    return $id
}

# The lines of a home's event-set catalogue, each as {line-number fields}
# with its seven tab-separated fields.
proc CatalogLines {homeDir} {
    set catalog "$homeDir/ovlo/fdf/catalog"
    set lines {}
    foreach entry [TreeLines $catalog] {
        lassign $entry number line
        set fields [split $line "\t"]
        if {[llength $fields] != 7} {
            TreeError $catalog $number
        }
        lappend lines [list $number $fields]
    }
    return $lines
}

# ---------------------------------------------------------------------------
# The collector: the trace of the database server that the start job
# writes into the collection's data file, which the formatter reads.
#
# The data file: a first line "QELDAT 1", then records of tab-separated
# fields ("\N" for no value; "\\", "\t", "\n" and "\r" inside a value):
#     c  NAME START-TIME SCHEDULED-BY        the collection (first)
#     p  OS-VERSION                          the traced server's system
#     f  ID VENDOR FACILITY VERSION          a traced facility version
#     e  ID EVENT VALUE...                   one event of facility ID
#     z  END-TIME                            the end (last)
# An event's values are its timestamps (TIMESTAMP, TIMESTAMP_NANO; for a
# duration event both for its start and for its end), then its items in the
# order of the formatter's catalogue (a duration item's start, then end).
# Times are "YYYY-MM-DD HH:MM:SS"; the nano parts count milliseconds.

# The vendor and facility number of the database server the node traces.
set ::ServerVendor 375904118
set ::ServerFacility 5

# The traced server's sessions {session-id user-id} and wait events
# {event-number name}: the demo server's dictionary (the start input file
# carries no logon of the traced database, so the collector knows its own).
set ::TracedSessions {{1 11} {2 12} {3 13} {4 11} {5 14} {6 12}}
set ::TracedWaits {{1 "block read wait"} {2 "log space wait"} {3 "latch spin"} {4 "client message"}}
set ::TracedSystem "Linux"

# The distinct facility versions of the server among the event sets of
# `fdfFiles`, from the home's catalogue.
proc ServerEventSets {homeDir fdfFiles} {
    set sets {}
    foreach entry [CatalogLines $homeDir] {
        lassign [lindex $entry 1] file product version facility vendor
        if {[lsearch -exact $fdfFiles $file] >= 0 && $facility eq $::ServerFacility &&
                $vendor eq $::ServerVendor && [regexp {^[0-9]+(\.[0-9]+)*$} $version] &&
                [lsearch -exact $sets $version] < 0} {
            lappend sets $version
        }
    }
    return $sets
}

# The user limits (code 6) and wait-event limits (code 7) of the input's
# registration lines "1 VENDOR CODE ID FACILITY DATABASE": {users waits}.
proc Limits {regids} {
    set users {}
    set waits {}
    foreach line $regids {
        set fields [regexp -all -inline {\S+} $line]
        if {[llength $fields] < 5 || ![IsNumber [lindex $fields 2]] || ![IsNumber [lindex $fields 3]]} {
            Fail "A registration line of the job's input is not valid."
        }
        set code [Decimal [lindex $fields 2]]
        set id [Decimal [lindex $fields 3]]
        if {$code == 6 && [lsearch -exact $users $id] < 0} {
            lappend users $id
        } elseif {$code == 7 && [lsearch -exact $waits $id] < 0} {
            lappend waits $id
        }
    }
    return [list $users $waits]
}

# The entries of `entries` whose field `field` is one of `limits` (all of
# them when there are no limits).
proc Limited {entries field limits} {
    set kept {}
    foreach entry $entries {
        if {[llength $limits] == 0 || [lsearch -exact $limits [lindex $entry $field]] >= 0} {
            lappend kept $entry
        }
    }
    return $kept
}

proc Escape {text} {
    return [string map {"\\" "\\\\" "\t" "\\t" "\n" "\\n" "\r" "\\r"} $text]
}

# The collector's numbers: a linear congruential sequence seeded by the
# collection name, so a collection's values are known from its name.
proc Seed {name} {
    set ::Random 20011
    foreach c [split $name ""] {
        set ::Random [expr {($::Random * 31 + [scan $c %c]) % 2147483648}]
    }
}

proc Random {limit} {
    set ::Random [expr {($::Random * 1103515245 + 12345) % 2147483648}]
    return [expr {($::Random >> 8) % $limit}]
}

proc StartDataFile {path name start sets} {
    Seed $name
    set ::DataStart $start
    set ::DataSets {}
    set f [open $path w]
    fconfigure $f -translation lf -buffering full
    puts $f "QELDAT 1"
    set node ""
    if {[info exists ::env(ASND_NODE)]} {
        set node $::env(ASND_NODE)
    }
    puts $f [join [list c [Escape $name] [clock format $start -format "%Y-%m-%d %H:%M:%S"] \
        [Escape $node]] "\t"]
    puts $f "p\t[Escape $::TracedSystem]"
    set id 0
    foreach version $sets {
        incr id
        puts $f [join [list f $id $::ServerVendor $::ServerFacility $version] "\t"]
        lappend ::DataSets $id
    }
    set ::Statistics [dict create]
    return $f
}

proc EndDataFile {f} {
    puts $f "z\t[Now]"
    close $f
}

# The statistics of a call: for each of the server's counters its value at
# the start and at the end of the call, rising through the session's life.
set ::Counters {PHYSICAL_READS DB_BLOCK_GETS CONSISTENT_GETS UCPU SCPU CURSOR_NUMBER SORT_MEMORY
    SORT_DISK SORT_ROWS T_SCAN_ROWS_GOT UGA_MEMORY PGA_MEMORY REDO_ENTRIES REDO_SIZE INPUT_IO
    OUTPUT_IO PAGEFAULTS PAGEFAULT_IO MAXRS_SIZE MISSED CURRENT_UID SCHEMA_UID ROW_COUNT}

proc CallValues {sid uid hash address} {
    set values [list $sid $sid $hash $hash $address $address]
    foreach counter $::Counters {
        set key "$sid.$counter"
        set start [expr {[dict exists $::Statistics $key] ? [dict get $::Statistics $key] : 0}]
        switch -- $counter {
            UCPU - SCPU {
                set end [expr {$start + [Random 50] / 1000.0}]
                lappend values [format %.3f $start] [format %.3f $end]
            }
            MISSED {
                set end [Random 2]
                lappend values $end $end
            }
            CURRENT_UID - SCHEMA_UID {
                set end $uid
                lappend values $uid $uid
            }
            CURSOR_NUMBER {
                set end [expr {$sid * 10 + [Random 5]}]
                lappend values $end $end
            }
            default {
                set end [expr {$start + [Random 100]}]
                lappend values $start $end
            }
        }
        dict set ::Statistics $key $end
    }
    lappend values BALANCED BALANCED
    return $values
}

# One second of the trace: in every session, one statement with its text,
# its parse, execute and two fetches, and one wait.
proc TraceSecond {f second sessions waits} {
    set at [clock format [expr {$::DataStart + $second}] -format "%Y-%m-%d %H:%M:%S"]
    foreach id $::DataSets {
        set index 0
        foreach session $sessions {
            lassign $session sid uid
            set hash [expr {100000 + [Random 900000]}]
            set address [format %08X [Random 2147483647]]
            set text "SELECT COL_[Random 9] FROM DEMO_TABLE_[Random 7] WHERE KEY_ID = :1"
            puts $f [join [list e $id 7 $at [expr {$index}] $sid [Escape $text] $hash $address] "\t"]
            set ms 100
            foreach event {8 9 10 10} {
                set values [CallValues $sid $uid $hash $address]
                puts $f [join [concat [list e $id $event $at [expr {$ms + $index}] $at \
                    [expr {$ms + $index + 50}]] $values] "\t"]
                incr ms 100
            }
            if {[llength $waits] > 0} {
                lassign [lindex $waits [expr {($second + $index) % [llength $waits]}]] number name
                puts $f [join [list e $id 13 $at [expr {600 + $index}] $sid [expr {1 + [Random 500]}] \
                    [Escape $name]] "\t"]
            }
            incr index
        }
    }
}

# ---------------------------------------------------------------------------
# Operations

# asndflis: the discovery report of every installation home.
proc Discover {params} {
    if {[llength $params] != 0} {
        Fail "Discovery takes no parameters."
    }
    foreach home [Homes] {
        set dir "$::Root$home"
        puts "Ardune home: $home"

        set services "$dir/ovlo/admin/services"
        set pairs 0
        foreach entry [TreeLines $services] {
            lassign $entry number line
            if {![regexp {^\s*(\S+)\s+(\S+)\s*$} $line -> name sid]} {
                TreeError $services $number
            }
            puts "Service = $name SID = $sid"
            incr pairs
        }
        if {$pairs == 0} {
            puts "Service = NO_SERVICE SID = NO_SID"
        }

        set versionFile "$dir/ovlo/admin/version"
        set version [lindex [TreeLines $versionFile] 0 1]
        if {$version ne ""} {
            if {![regexp {^\s*(\S+)\s*$} $version -> version]} {
                TreeError $versionFile 1
            }
            puts "Trace CLI version = $version"
        }

        set catalog "$dir/ovlo/fdf/catalog"
        foreach entry [CatalogLines $dir] {
            lassign $entry number fields
            lassign $fields file product facVersion facNumber vendor eventSet comment
            foreach token [list $product $facVersion $vendor $eventSet] {
                if {![regexp {^\S+$} $token]} {
                    TreeError $catalog $number
                }
            }
            set comment [string trim $comment]
            if {![IsFileName $file] || ![IsNumber $facNumber] || $comment eq "" ||
                    [regexp {[\x00-\x1f]} $comment]} {
                TreeError $catalog $number
            }
            # A product is traceable only where its definition file is.
            if {![file isfile "$dir/ovlo/fdf/$file"]} {
                continue
            }
            puts "fdf_file: $file"
            puts "fac_name: $product"
            puts "fac_ver: $facVersion"
            puts "fac_num: $facNumber"
            puts "vendor: $vendor"
            puts "class: $eventSet"
            puts "comment: $comment"
        }
        puts ""
    }
}

# asndsc HOME DURATION INTERVAL [1]: runs a collection for DURATION
# seconds, reporting "still running" every INTERVAL seconds, until it ends
# or a stop job asks it to stop; with the fifth parameter the node formats
# the collected data itself afterwards.
proc Start {params} {
    if {[llength $params] < 3 || [llength $params] > 4} {
        Fail "A collection start takes three or four parameters."
    }
    lassign $params home duration interval formatFlag
    set homeDir [HomeDir $home]
    if {![IsNumber $duration] || ![IsNumber $interval]} {
        Fail "The collection's duration and interval must be whole numbers of seconds."
    }
    if {[llength $params] == 4 && $formatFlag ne "1"} {
        Fail "The collection's format flag is not valid."
    }
    set duration [Decimal $duration]
    set interval [Decimal $interval]
    if {$interval < 1} {
        set interval 1
    }
    set input [ReadInput]
    lassign [InputCollection $input] name cdf dat
    set fdfFiles [dict get $input fdf_file]
    foreach file $fdfFiles {
        if {![IsFileName $file] || ![file isfile "$homeDir/ovlo/fdf/$file"]} {
            Fail "An event set of the collection is not installed in this home."
        }
    }
    lassign [FormatDestination $input] service user
    if {$formatFlag eq "1" && ($service eq "" || $user eq "")} {
        Fail "The collection's format destination is missing from the job's input."
    }

    set maxBytes [InputValue $input max_cdf]
    if {$maxBytes ne "" && ![regexp {^[0-9]{1,10}$} $maxBytes]} {
        Fail "The results file maximum of the job's input is not a number."
    }
    if {$maxBytes ne ""} {
        set maxBytes [Decimal $maxBytes]
    }
    set sets [ServerEventSets $homeDir $fdfFiles]
    lassign [Limits [dict get $input regid]] users waits

    set dir [CollectionsDir $homeDir]
    set running "$dir/$name.run"
    set stop "$dir/$name.stop"
    if {[catch {open $running {WRONLY CREAT EXCL}} handle]} {
        Fail "The collection $name is already running on this node."
    }
    puts -nonewline $handle $::JobId
    close $handle
    set ::RunningMarker $running
    # Two collections given one results file would overwrite each other's
    # data: the file is locked while its collection runs.
    if {[catch {open "$dir/$cdf.lock" {WRONLY CREAT EXCL}} handle]} {
        Fail "The results file $cdf is being written by another running collection."
    }
    close $handle
    set ::ResultsLock "$dir/$cdf.lock"
    file delete $stop

    set header "collection= $name\njob= $::JobId\nstarted= [Now]\n"
    foreach file $fdfFiles {
        append header "fdf_file= $file\n"
    }
    Writing "results file" $name {
        WriteFile "$dir/$cdf" "${header}state= running\n"
    }
    set begin [clock milliseconds]
    Writing "data file" $name {
        set data [StartDataFile "$dir/$dat" $name [clock seconds] $sets]
    }
    set sessions [Limited $::TracedSessions 1 $users]
    set waitEvents [Limited $::TracedWaits 0 $waits]

    set end [expr {$begin + $duration * 1000}]
    set beat [expr {$begin + $interval * 1000}]
    set how completed
    set second 0
    Writing "data file" $name {
        while 1 {
            if {[file exists $stop]} {
                set how stopped
                break
            }
            set now [clock milliseconds]
            # Every second of the collection that has passed is traced; when
            # the duration is over, all of them, so a run of a given length
            # always holds the same events.
            set upTo [expr {$now >= $end ? $duration : min($duration, ($now - $begin) / 1000)}]
            while {$second < $upTo && ($maxBytes eq "" || [tell $data] < $maxBytes)} {
                TraceSecond $data $second $sessions $waitEvents
                incr second
            }
            if {$now >= $end || ($maxBytes ne "" && [tell $data] >= $maxBytes)} {
                break
            }
            if {$now >= $beat} {
                Message 148
                Report
                set beat [expr {$beat + $interval * 1000}]
            }
            after 100
        }
        EndDataFile $data
    }
    Writing "results file" $name {
        WriteFile "$dir/$cdf" "ended= [Now]\nstate= $how\n" a
    }
    file delete $::ResultsLock
    set ::ResultsLock ""
    Message 158
    Report
    if {$formatFlag eq "1"} {
        Message 177
        Report
        set id [FormatCollection $homeDir $dir $name $dat $input $service $user]
        Message 176 $id
        Report
    }
    # Last, so that a stop job waiting for it sees the whole run finished.
    file delete $stop
    file delete $running
    set ::RunningMarker ""
}

# asndcc HOME START-JOB-ID: asks the collection that the start job runs
# to stop, and waits until it has finished its files.
proc Stop {params} {
    if {[llength $params] != 2} {
        Fail "A collection stop takes two parameters."
    }
    lassign $params home startJob
    set homeDir [HomeDir $home]
    if {![IsNumber $startJob]} {
        Fail "The start job's id is not a number."
    }
    lassign [InputCollection [ReadInput]] name
    set dir [CollectionsDir $homeDir]
    set running "$dir/$name.run"
    if {![file isfile $running] || [string trim [ReadFile $running]] ne $startJob} {
        Fail "The collection $name is not running on this node."
    }
    WriteFile "$dir/$name.stop" "$startJob\n"
    set deadline [expr {[clock milliseconds] + 120000}]
    while {[file exists $running]} {
        if {[clock milliseconds] > $deadline} {
            Fail "The collection $name did not stop in time."
        }
        after 100
    }
    puts "The collection $name was stopped."
}

# asndfmt HOME: formats a finished collection named by the input file.
proc Format {params} {
    if {[llength $params] != 1} {
        Fail "A format takes one parameter."
    }
    set homeDir [HomeDir [lindex $params 0]]
    set input [ReadInput]
    lassign [InputCollection $input] name cdf dat
    set dir [CollectionsDir $homeDir]
    if {[file exists "$dir/$name.run"]} {
        Fail "The collection $name is still running."
    }
    if {![file isfile "$dir/$cdf"]} {
        Fail "The collection $name has no results file on this node."
    }
    lassign [FormatDestination $input] service user
    if {$service eq "" || $user eq ""} {
        Fail "The format destination is missing from the job's input."
    }
    set id [FormatCollection $homeDir $dir $name $dat $input $service $user]
    Message 176 $id
}

# asnddcf HOME COLLECTION RESULTS-FILE: removes a collection's files.
proc DeleteCollectionFiles {params} {
    if {[llength $params] != 3} {
        Fail "Deleting collection files takes three parameters."
    }
    lassign $params home name cdf
    set homeDir [HomeDir $home]
    if {![IsName $name] || ![IsFileName $cdf]} {
        Fail "The collection or results file name is not a valid name."
    }
    set dir [CollectionsDir $homeDir]
    if {[file exists "$dir/$name.run"]} {
        Fail "The collection $name is still running."
    }
    set removed 0
    foreach file [list $cdf "$name.dat"] {
        if {[file isfile "$dir/$file"]} {
            file delete "$dir/$file"
            incr removed
        }
    }
    puts "Collection files deleted: $removed."
}

# asnddfd HOME COLLECTION USER PASSWORD SERVICE [FORMAT-ID]: removes the
# collection's formatted data of that user and service (only that number
# when given).
proc DeleteFormattedData {params} {
    if {[llength $params] < 5 || [llength $params] > 6} {
        Fail "Deleting formatted data takes five or six parameters."
    }
    lassign $params home name user password service formatId
    set homeDir [HomeDir $home]
    if {![IsName $name]} {
        Fail "The collection name is not a valid name."
    }
    if {[llength $params] == 6 && ![IsNumber $formatId]} {
        Fail "The formatted collection's number is not a number."
    }
    if {[regexp {[\x00-\x1f]} "$service$user"]} {
        Fail "The format destination holds control characters."
    }
    set dir [CollectionsDir $homeDir]
    set records "$dir/$name.fmt"
    set kept ""
    set numbers {}
    if {[file isfile $records]} {
        foreach line [split [ReadFile $records] "\n"] {
            if {$line eq ""} {
                continue
            }
            lassign [split $line "\t"] id recordService recordUser
            if {[string equal -nocase $recordService $service] &&
                    [string equal -nocase $recordUser $user] &&
                    ([llength $params] == 5 || $id eq $formatId)} {
                lappend numbers $id
            } else {
                append kept "$line\n"
            }
        }
    }
    # A number the trace manager names is removed even when this node has
    # no record of it (the records may have been lost with a node's files).
    if {[llength $params] == 6 && [lsearch -exact $numbers $formatId] < 0} {
        lappend numbers $formatId
    }
    if {[llength $numbers] > 0} {
        lassign [RunFormatter $homeDir delete [concat [list $service $user $password] $numbers]] \
            ok output
        if {!$ok} {
            Fail "The formatted data of $name were not deleted: [Neutral $output]"
        }
    }
    if {[file isfile $records]} {
        if {$kept eq ""} {
            file delete $records
        } else {
            WriteFile $records $kept
        }
    }
    puts "Formatted data deleted: [llength $numbers]."
}

# ---------------------------------------------------------------------------

# The job's parameters from standard input: texts each followed by a NUL
# byte, in the system encoding like a command line's.
proc ReadParameters {} {
    fconfigure stdin -translation binary
    set data [read stdin]
    if {$data eq ""} {
        return {}
    }
    if {[string index $data end] ne "\0"} {
        Fail "The job's parameters are cut off."
    }
    set params {}
    foreach text [lrange [split $data "\0"] 0 end-1] {
        lappend params [encoding convertfrom [encoding system] $text]
    }
    return $params
}

proc Main {} {
    if {![info exists ::env(ASND_NODE_ROOT)] || ![file isdirectory $::env(ASND_NODE_ROOT)]} {
        Fail "The job was started without its node tree."
    }
    set ::Root [file normalize $::env(ASND_NODE_ROOT)]
    set ::JobId 0
    if {[info exists ::env(ASND_JOB_ID)] && [IsNumber $::env(ASND_JOB_ID)]} {
        set ::JobId $::env(ASND_JOB_ID)
    }
    set ::InputPath ""
    if {[info exists ::env(ASND_INPUT)]} {
        set ::InputPath $::env(ASND_INPUT)
    }
    if {[llength $::argv] != 1} {
        Fail "The job takes its operation on the command line and its parameters on standard input."
    }
    set params [ReadParameters]
    switch -exact -- [lindex $::argv 0] {
        asndflis { Discover $params }
        asndsc { Start $params }
        asndcc { Stop $params }
        asndfmt { Format $params }
        asnddcf { DeleteCollectionFiles $params }
        asnddfd { DeleteFormattedData $params }
        default { Fail "Unknown job operation." }
    }
}

if {[catch Main problem]} {
    Fail "The job script failed: $problem"
}
exit 0
