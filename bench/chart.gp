# Draws the benchmark chart from bench/run's chart.dat: every tool's time as a
# multiple of cp's, per fixture, wall-clock time left and CPU time right.
# gnuplot -e "data='bench/results/chart.dat'; output='docs/bench-ratios.png'" bench/chart.gp
set terminal pngcairo size 1400,560 font "DejaVu Sans,11"
set output output

set style data histograms
set style histogram clustered gap 1
set style fill solid 0.85 border -1
set boxwidth 0.9
set logscale y
set yrange [0.1:10000]
set grid ytics
set bmargin 4
set rmargin 5
set key top left
set ylabel "time ÷ time of cp (log scale)"
set arrow 1 from graph 0, first 1 to graph 1, first 1 nohead dashtype 2 linewidth 2 linecolor "black" front
set label 1 "cp" at graph 1.005, first 1 left

# Three bars per fixture: their centres sit a quarter of a unit apart.
bar(j) = $0 + (j - 1) * 0.25
ratio_text(c) = sprintf(column(c) >= 10 ? "%.0f" : "%.2f", column(c))
tic(ms) = sprintf("%s\ncp: %s ms", strcol(1), strcol(ms))
colors = "#2a9d8f #e9c46a #e76f51"

set multiplot layout 1,2 title "orvatel next to cp, SoX and a naive converter (lower is better)"
set title "Wall-clock time (median)"
plot data using 2:xtic(tic(8)) title "orvatel" linecolor rgb word(colors, 1), \
     '' using 3 title "SoX" linecolor rgb word(colors, 2), \
     '' using 4 title "naive" linecolor rgb word(colors, 3), \
     for [j=0:2] '' using (bar(j)):(column(2 + j)):(ratio_text(2 + j)) with labels offset 0,0.7 font ",8" notitle
set title "CPU time, user + system (mean)"
plot data using 5:xtic(tic(9)) title "orvatel" linecolor rgb word(colors, 1), \
     '' using 6 title "SoX" linecolor rgb word(colors, 2), \
     '' using 7 title "naive" linecolor rgb word(colors, 3), \
     for [j=0:2] '' using (bar(j)):(column(5 + j)):(ratio_text(5 + j)) with labels offset 0,0.7 font ",8" notitle
unset multiplot
