# make_demo_nodes.tcl: writes the two demo nodes "alpha" and "beta" (node
# tree described in platform/node/README.md) and the console configuration
# sections that name them.
#
#     tclsh make_demo_nodes.tcl DEST [FORMATTER]
#
# Homes, services, versions, catalogues, definition files, job scripts and
# the formatter program (FORMATTER, when given) are written afresh;
# collections and the nodes' working areas are kept.  The nodes format into
# the demo's databases: their services file names the service "demo", the
# SQLite file DEST/../repo.db.

if {[llength $argv] < 1 || [llength $argv] > 2} {
    puts stderr "usage: tclsh make_demo_nodes.tcl DEST \[FORMATTER\]"
    exit 2
}
set dest [file normalize [lindex $argv 0]]
set formatter [lindex $argv 1]
set script [file normalize [file join [file dirname [info script]] .. scripts asndjob.tcl]]

# Each node: its homes in order; each home: its services, collector
# version and catalogue lines (file product version number vendor set text).
set nodes {
    alpha {
        /u01/ardune/817 {
            services {{ONYX onyx} {SALES sales}}
            version 8.1.7
            catalog {
                {ony_all.fdf ONYX 8.0 5 375904118 ALL {All events of the database}}
                {ony_io.fdf ONYX 8.0 5 375904118 IO {Input and output of the database}}
                {sales_all.fdf SALES 8.0 5 375904118 ALL {All events of the sales database}}
                {net_all.fdf NET 2.3 3 1 ALL {All events of the network listener}}
            }
        }
        /u02/ardune/734 {
            services {{HR hr}}
            version 7.3.4
            catalog {
                {hr_all.fdf HR 7.3 5 375904118 ALL {All events of the personnel database}}
            }
        }
    }
    beta {
        /opt/ardune/805 {
            services {{MAIL mail}}
            version 8.0.5
            catalog {
                {mail_all.fdf MAIL 8.0 5 375904118 ALL {All events of the mail database}}
                {mail_wait.fdf MAIL 8.0 5 375904118 WAITS {Wait events of the mail database}}
            }
        }
    }
}

proc WriteFile {path text} {
    file mkdir [file dirname $path]
    set f [open $path w]
    puts -nonewline $f $text
    close $f
}

set config "# The demo nodes, written by make_demo_nodes.tcl.\n"
dict for {node homes} $nodes {
    set root "$dest/$node"
    file mkdir "$root/var/jobs"
    set list ""
    set databases {}
    dict for {home content} $homes {
        append list "$home\n"
        set dir "$root$home"
        set services ""
        foreach pair [dict get $content services] {
            append services "[join $pair { }]\n"
            lappend databases [lindex $pair 0]
        }
        WriteFile "$dir/ovlo/admin/services" $services
        WriteFile "$dir/ovlo/admin/version" "[dict get $content version]\n"
        set catalog ""
        foreach entry [dict get $content catalog] {
            append catalog "[join $entry "\t"]\n"
            WriteFile "$dir/ovlo/fdf/[lindex $entry 0]" ""
        }
        WriteFile "$dir/ovlo/fdf/catalog" $catalog
        file mkdir "$dir/ovlo/scripts/tcl" "$dir/ovlo/collections"
        file copy -force $script "$dir/ovlo/scripts/tcl/asndjob.tcl"
        if {$formatter ne ""} {
            file mkdir "$dir/ovlo/bin"
            file copy -force $formatter "$dir/ovlo/bin/ovlofmt"
        }
    }
    WriteFile "$root/homes" $list
    WriteFile "$root/sqlservices" "# the databases this node formats into\ndemo  sqlite  ../../repo.db\n"
    append config "\n\[node $node\]\nroot = $root\n"
    foreach database $databases {
        append config "database = $database\n"
    }
}
WriteFile "$dest/console-nodes.conf" $config
