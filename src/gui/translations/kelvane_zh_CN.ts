<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AboutBoxForm</name>
    <message>
        <source>Help</source>
        <translation>说明</translation>
    </message>
</context>
<context>
    <name>AnimationSave</name>
    <message>
        <source>Saving the animation</source>
        <translation>正在保存动画</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>MainWindowForm</name>
    <message>
        <source>XY Plot</source>
        <translation>XY数据描点</translation>
    </message>
    <message>
        <source>Data file</source>
        <translation>数据文件</translation>
    </message>
    <message>
        <source>Path of the raw data</source>
        <translation>原始数据路径</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Origin</source>
        <translation>原点位置</translation>
    </message>
    <message>
        <source>Mid</source>
        <translation>中心</translation>
    </message>
    <message>
        <source>Plot</source>
        <translation>绘图</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>DLA Demo</source>
        <translation>DLA演示</translation>
    </message>
    <message>
        <source>Pts</source>
        <translation>点数</translation>
    </message>
    <message>
        <source>Edge</source>
        <translation>边分割</translation>
    </message>
    <message>
        <source>Steps</source>
        <translation>步长</translation>
    </message>
    <message>
        <source>Demo</source>
        <translation>演示</translation>
    </message>
    <message>
        <source>DLA demo: 1 to 40000 points, 100000 steps</source>
        <translation>DLA演示：点数1－40000之间，步数100000</translation>
    </message>
    <message>
        <source>Common</source>
        <translation>公共</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>图像输出</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>速度</translation>
    </message>
    <message>
        <source>The larger the number, the faster the points appear</source>
        <translation>数字越大，产生的速度越快</translation>
    </message>
    <message>
        <source>X gain</source>
        <translation> X增益</translation>
    </message>
    <message>
        <source>Y gain</source>
        <translation> Y增益</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>说明</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>左下</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Plain</source>
        <translation>无中线</translation>
    </message>
</context>
<context>
    <name>RunMessage</name>
    <message>
        <source>Data file %1, line %2: &apos;%3&apos; is not a number.</source>
        <translation>数据文件 %1 第 %2 行的 &apos;%3&apos; 不是数字.</translation>
    </message>
    <message>
        <source>The edge must be at least 2; &apos;%1&apos; is too small.</source>
        <translation>边分割必须至少为 2, &apos;%1&apos; 太小.</translation>
    </message>
</context>
<context>
    <name>WebPage</name>
    <message>
        <source>Chinese</source>
        <translation>中文</translation>
    </message>
    <message>
        <source>English</source>
        <translation>英文</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>Or paste x y numbers</source>
        <translation>或粘贴 x y 数据</translation>
    </message>
    <message>
        <source>pasted numbers</source>
        <translation>粘贴的数据</translation>
    </message>
    <message>
        <source>File type</source>
        <translation>文件类型</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>dla: radius of gyration %1, fractal dimension %2 (mass within r at %3 radii from %4 to %5)</source>
        <translation>DLA：回转半径 %1，分形维数 %2（由 %4 到 %5 之间 %3 个半径处 r 以内的质量求得）</translation>
    </message>
    <message>
        <source>dla: radius of gyration %1, fractal dimension: too few to measure (%2 particles, %3 needed)</source>
        <translation>DLA：回转半径 %1，分形维数：粒子太少，无法测量（%2 个粒子，至少需要 %3 个）</translation>
    </message>
    <message>
        <source>dla: radius of gyration %1, fractal dimension: too small to measure (no particle farther than %2 from the seed)</source>
        <translation>DLA：回转半径 %1，分形维数：团簇太小，无法测量（没有粒子离种子超过 %2）</translation>
    </message>
    <message>
        <source>dla: deposit height %1 at most, %2 on average (rows above the floor); %3 of its %4 trees reach the top tenth (height %5 or more)</source>
        <translation>DLA：沉积层高度最高 %1，平均 %2（底行之上的行数）；%4 棵树中有 %3 棵到达顶部十分之一（高度 %5 及以上）</translation>
    </message>
    <message>
        <source>dla: deposit height and trees: nothing to measure (no particle stuck)</source>
        <translation>DLA：沉积层的高度与树：无从测量（没有粒子附着）</translation>
    </message>
    <message>
        <source>The file %1 could not be read: %2</source>
        <translation>无法读取文件 %1：%2</translation>
    </message>
    <message>
        <source>The page failed: %1</source>
        <translation>页面出错：%1</translation>
    </message>
    <message>
        <source>Lab</source>
        <translation>实验</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>模型</translation>
    </message>
    <message>
        <source>DLA</source>
        <translation>DLA</translation>
    </message>
    <message>
        <source>Eden</source>
        <translation>Eden</translation>
    </message>
    <message>
        <source>Sticking probability</source>
        <translation>粘附概率</translation>
    </message>
    <message>
        <source>Contact</source>
        <translation>接触</translation>
    </message>
    <message>
        <source>Seed shape</source>
        <translation>种子形状</translation>
    </message>
    <message>
        <source>Point</source>
        <translation>点</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>线</translation>
    </message>
    <message>
        <source>invalid value for %1: &apos;%2&apos; (%3)</source>
        <translation>%1的值无效：&apos;%2&apos;（%3）</translation>
    </message>
    <message>
        <source>a decimal number more than 0 and at most 1</source>
        <translation>大于 0 且不大于 1 的小数</translation>
    </message>
    <message>
        <source>at least 1/65536: a smaller chance rounds to never sticking</source>
        <translation>至少为 1/65536：更小的概率取整后为 0，粒子永远不会附着</translation>
    </message>
    <message>
        <source>4 or 8</source>
        <translation>4 或 8</translation>
    </message>
    <message>
        <source>point or line</source>
        <translation>point 或 line</translation>
    </message>
    <message>
        <source>the eden model has no walkers: leave it at 1</source>
        <translation>eden 模型没有随机行走的粒子：请保持为 1</translation>
    </message>
    <message>
        <source>Mass within a radius</source>
        <translation>半径以内的质量</translation>
    </message>
    <message>
        <source>ln r (r in lattice units)</source>
        <translation>ln r（r 以格点为单位）</translation>
    </message>
    <message>
        <source>ln N(r)</source>
        <translation>ln N(r)</translation>
    </message>
    <message>
        <source>The measures of a cluster of %1 particles</source>
        <translation>%1 个粒子的团簇的测量</translation>
    </message>
    <message>
        <source>The measures of a deposit of %1 particles on a line</source>
        <translation>线状种子上 %1 个粒子的沉积层的测量</translation>
    </message>
    <message>
        <source>The relations behind the measures, side by side: each one&apos;s points, the least-squares line over the points fitted and the value it gives.</source>
        <translation>测量所依据的关系，并排显示：各自的数据点、拟合点上的最小二乘直线及其给出的数值。</translation>
    </message>
    <message>
        <source>no fit: fewer than %1 points to fit</source>
        <translation>未拟合：可拟合的点少于 %1 个</translation>
    </message>
    <message>
        <source>D = %1 ± %2</source>
        <translation>D = %1 ± %2</translation>
    </message>
    <message>
        <source>ln N(r), the particles within distance r of the seed, against ln r at %1 radii; no fit.</source>
        <translation>ln N(r)（离种子距离 r 以内的粒子数）对 ln r 的关系，共 %1 个半径；未拟合。</translation>
    </message>
    <message>
        <source>ln N(r), the particles within distance r of the seed, against ln r at %1 radii; the least-squares slope over r from %2 to %3 lattice units (the filled points) is the mass-radius dimension D = %4 ± %5.</source>
        <translation>ln N(r)（离种子距离 r 以内的粒子数）对 ln r 的关系，共 %1 个半径；r 从 %2 到 %3 个格点单位（实心点）的最小二乘斜率即质量-半径维数 D = %4 ± %5。</translation>
    </message>
    <message>
        <source>Growth of the radius of gyration</source>
        <translation>回转半径的增长</translation>
    </message>
    <message>
        <source>ln N (N particles stuck)</source>
        <translation>ln N（N 为已附着的粒子数）</translation>
    </message>
    <message>
        <source>ln R_g (R_g in lattice units)</source>
        <translation>ln R_g（R_g 以格点为单位）</translation>
    </message>
    <message>
        <source>ln R_g, the radius of gyration of the first N particles, against ln N at %1 sizes as the cluster grew; no fit.</source>
        <translation>ln R_g（前 N 个粒子的回转半径）对 ln N 的关系，取团簇生长中的 %1 个大小；未拟合。</translation>
    </message>
    <message>
        <source>D = 1/slope = %1 ± %2</source>
        <translation>D = 1/斜率 = %1 ± %2</translation>
    </message>
    <message>
        <source>ln R_g, the radius of gyration of the first N particles, against ln N at %1 sizes as the cluster grew; the least-squares slope over N from %2 to %3 (the filled points) is %4, so D = 1/slope = %5 ± %6.</source>
        <translation>ln R_g（前 N 个粒子的回转半径）对 ln N 的关系，取团簇生长中的 %1 个大小；N 从 %2 到 %3（实心点）的最小二乘斜率为 %4，故 D = 1/斜率 = %5 ± %6。</translation>
    </message>
    <message>
        <source>Box counting</source>
        <translation>盒计数</translation>
    </message>
    <message>
        <source>ln(1/ε) (ε in lattice units)</source>
        <translation>ln(1/ε)（ε 以格点为单位）</translation>
    </message>
    <message>
        <source>ln N(ε)</source>
        <translation>ln N(ε)</translation>
    </message>
    <message>
        <source>ln N(ε), the boxes of side ε that hold an occupied cell, against ln(1/ε) for ε from 1 to %1 lattice units; no fit.</source>
        <translation>ln N(ε)（含有被占格点的边长为 ε 的盒子数）对 ln(1/ε) 的关系，ε 从 1 到 %1 个格点单位；未拟合。</translation>
    </message>
    <message>
        <source>ln N(ε), the boxes of side ε that hold an occupied cell, against ln(1/ε) for ε from 1 to %1 lattice units; the least-squares slope over ε from %2 to %3 (the filled points) is the box-counting dimension D = %4 ± %5.</source>
        <translation>ln N(ε)（含有被占格点的边长为 ε 的盒子数）对 ln(1/ε) 的关系，ε 从 1 到 %1 个格点单位；ε 从 %2 到 %3（实心点）的最小二乘斜率即盒计数维数 D = %4 ± %5。</translation>
    </message>
    <message>
        <source>Height of the deposit</source>
        <translation>沉积层的高度</translation>
    </message>
    <message>
        <source>The deposit&apos;s highest height above the floor against the particles stuck, at %1 sizes as it grew: %2 rows after %3 particles.</source>
        <translation>沉积层在底行之上的最高高度对已附着粒子数的关系，取生长中的 %1 个大小：%3 个粒子后为 %2 行。</translation>
    </message>
    <message>
        <source>N (particles stuck)</source>
        <translation>N（已附着的粒子数）</translation>
    </message>
    <message>
        <source>highest height (rows above the floor)</source>
        <translation>最高高度（底行之上的行数）</translation>
    </message>
    <message>
        <source>height %1 after %2 particles</source>
        <translation>%2 个粒子后高度为 %1</translation>
    </message>
    <message>
        <source>dla: fractal dimension by mass-radius, box counting and radius-of-gyration growth: too few points to fit</source>
        <translation>DLA：分形维数（质量-半径法、盒计数法、回转半径增长法）：数据点太少，无法拟合</translation>
    </message>
    <message>
        <source>dla: fractal dimension %1 +- %2 by mass-radius; box counting and radius-of-gyration growth: too few points to fit</source>
        <translation>DLA：分形维数 %1 ± %2（质量-半径法）；盒计数法与回转半径增长法：数据点太少，无法拟合</translation>
    </message>
    <message>
        <source>dla: fractal dimension %1 +- %2 by box counting (boxes of %3 to %4 cells); mass-radius and radius-of-gyration growth: too few points to fit</source>
        <translation>DLA：分形维数 %1 ± %2（盒计数法，盒子边长 %3 到 %4 格）；质量-半径法与回转半径增长法：数据点太少，无法拟合</translation>
    </message>
    <message>
        <source>dla: fractal dimension %1 +- %2 by mass-radius, %3 +- %4 by box counting (boxes of %5 to %6 cells); radius-of-gyration growth: too few points to fit</source>
        <translation>DLA：分形维数 %1 ± %2（质量-半径法），%3 ± %4（盒计数法，盒子边长 %5 到 %6 格）；回转半径增长法：数据点太少，无法拟合</translation>
    </message>
    <message>
        <source>dla: fractal dimension %1 +- %2 by radius-of-gyration growth (from %3 particles); mass-radius and box counting: too few points to fit</source>
        <translation>DLA：分形维数 %1 ± %2（回转半径增长法，自第 %3 个粒子起）；质量-半径法与盒计数法：数据点太少，无法拟合</translation>
    </message>
    <message>
        <source>dla: fractal dimension %1 +- %2 by mass-radius, %3 +- %4 by radius-of-gyration growth (from %5 particles); box counting: too few points to fit</source>
        <translation>DLA：分形维数 %1 ± %2（质量-半径法），%3 ± %4（回转半径增长法，自第 %5 个粒子起）；盒计数法：数据点太少，无法拟合</translation>
    </message>
    <message>
        <source>dla: fractal dimension %1 +- %2 by box counting (boxes of %3 to %4 cells), %5 +- %6 by radius-of-gyration growth (from %7 particles); mass-radius: too few points to fit</source>
        <translation>DLA：分形维数 %1 ± %2（盒计数法，盒子边长 %3 到 %4 格），%5 ± %6（回转半径增长法，自第 %7 个粒子起）；质量-半径法：数据点太少，无法拟合</translation>
    </message>
    <message>
        <source>dla: fractal dimension %1 +- %2 by mass-radius, %3 +- %4 by box counting (boxes of %5 to %6 cells), %7 +- %8 by radius-of-gyration growth (from %9 particles)</source>
        <translation>DLA：分形维数 %1 ± %2（质量-半径法），%3 ± %4（盒计数法，盒子边长 %5 到 %6 格），%7 ± %8（回转半径增长法，自第 %9 个粒子起）</translation>
    </message>
    <message>
        <source>dla: deposit fractal dimension by box counting: too few points to fit</source>
        <translation>DLA：沉积层的分形维数（盒计数法）：数据点太少，无法拟合</translation>
    </message>
    <message>
        <source>dla: deposit fractal dimension %1 +- %2 by box counting (boxes of %3 to %4 cells)</source>
        <translation>DLA：沉积层的分形维数 %1 ± %2（盒计数法，盒子边长 %3 到 %4 格）</translation>
    </message>
    <message>
        <source>Many seeds</source>
        <translation>多个种子</translation>
    </message>
    <message>
        <source>Seeds</source>
        <translation>种子</translation>
    </message>
    <message>
        <source>One cluster a seed, no drawing: 1-20, 3,7,11 or 1-4,9</source>
        <translation>每个种子一个团簇，不绘图：1-20、3,7,11 或 1-4,9</translation>
    </message>
    <message>
        <source>Grow the seeds</source>
        <translation>生长</translation>
    </message>
    <message>
        <source>%1 of %2 clusters</source>
        <translation>已完成 %1 / %2 个团簇</translation>
    </message>
    <message>
        <source>dla: %1 clusters</source>
        <translation>dla：%1 个团簇</translation>
    </message>
    <message>
        <source>incomplete: %1 of %2</source>
        <translation>未完成：%1 / %2</translation>
    </message>
    <message>
        <source>, mean +- standard error:</source>
        <translation>，平均值 +- 标准误差：</translation>
    </message>
    <message>
        <source>Histogram of D by mass-radius: %1 clusters from %2 to %3</source>
        <translation>质量-半径法 D 的直方图：%1 个团簇，从 %2 到 %3</translation>
    </message>
    <message>
        <source>No cluster has D by mass-radius</source>
        <translation>没有团簇有质量-半径法 D</translation>
    </message>
    <message>
        <source>clusters</source>
        <translation>团簇数</translation>
    </message>
    <message>
        <source>Download the CSV</source>
        <translation>下载 CSV</translation>
    </message>
    <message>
        <source>none</source>
        <translation>无</translation>
    </message>
    <message>
        <source>particles</source>
        <translation>粒子数</translation>
    </message>
    <message>
        <source>walkers</source>
        <translation>行走者数</translation>
    </message>
    <message>
        <source>steps</source>
        <translation>步数</translation>
    </message>
    <message>
        <source>radius of gyration</source>
        <translation>回转半径</translation>
    </message>
    <message>
        <source>D by mass-radius</source>
        <translation>质量-半径法 D</translation>
    </message>
    <message>
        <source>its standard error</source>
        <translation>其标准误差</translation>
    </message>
    <message>
        <source>D by box counting</source>
        <translation>盒计数法 D</translation>
    </message>
    <message>
        <source>D by gyration growth</source>
        <translation>回转半径增长法 D</translation>
    </message>
    <message>
        <source>seeds 0 to 4294967295 as N, A-B with A &lt;= B, or a list: 1-4,9</source>
        <translation>种子为 0 到 4294967295，写作 N、A-B（A &lt;= B）或列表：1-4,9</translation>
    </message>
    <message>
        <source>a range runs upwards, A-B with A &lt;= B</source>
        <translation>范围须递增：A-B 且 A &lt;= B</translation>
    </message>
    <message>
        <source>Fit from</source>
        <translation>拟合起点</translation>
    </message>
    <message>
        <source>Fit to</source>
        <translation>拟合终点</translation>
    </message>
    <message>
        <source>The measures&apos; plots</source>
        <translation>测量结果图</translation>
    </message>
    <message>
        <source>Save the plots (SVG)</source>
        <translation>保存图（SVG）</translation>
    </message>
    <message>
        <source>Save the particles (CSV)</source>
        <translation>保存粒子（CSV）</translation>
    </message>
    <message>
        <source>Save the particles (XY)</source>
        <translation>保存粒子（XY）</translation>
    </message>
    <message>
        <source>invalid value for %1: &apos;%2&apos; (a number of lattice units, 1 or more)</source>
        <translation>%1的值无效：&apos;%2&apos;（须为格点单位的数，不小于 1）</translation>
    </message>
    <message>
        <source>%1 does not apply to the line seed, which has no mass-radius fit</source>
        <translation>%1不适用于线状种子，线状种子没有质量-半径拟合</translation>
    </message>
    <message>
        <source>%1 must be more than %2: &apos;%3&apos; is not more than &apos;%4&apos;</source>
        <translation>%1必须大于%2：&apos;%3&apos; 不大于 &apos;%4&apos;</translation>
    </message>
    <message>
        <source>%1 must be more than %2: &apos;%3&apos; is not more than &apos;%4&apos; (%2&apos;s default)</source>
        <translation>%1必须大于%2：&apos;%3&apos; 不大于 &apos;%4&apos;（%2的默认值）</translation>
    </message>
    <message>
        <source>Fit window</source>
        <translation>拟合范围</translation>
    </message>
    <message>
        <source>from</source>
        <translation>从</translation>
    </message>
    <message>
        <source>to</source>
        <translation>到</translation>
    </message>
    <message>
        <source>at most 1000000 clusters</source>
        <translation>最多 1000000 个团簇</translation>
    </message>
    <message>
        <source>Witten-Sander</source>
        <translation>Witten-Sander</translation>
    </message>
    <message>
        <source>Walk</source>
        <translation>行走方式</translation>
    </message>
    <message>
        <source>Jumps</source>
        <translation>跳跃</translation>
    </message>
    <message>
        <source>Step by step</source>
        <translation>逐步</translation>
    </message>
    <message>
        <source>The Witten-Sander model grows on an unbounded lattice: no edge, no steps limit</source>
        <translation>Witten-Sander 模型在无界的格子上生长：没有边分割，也不限步长</translation>
    </message>
    <message>
        <source>dla, eden or witten-sander</source>
        <translation>dla、eden 或 witten-sander</translation>
    </message>
    <message>
        <source>jumps or steps</source>
        <translation>jumps 或 steps</translation>
    </message>
    <message>
        <source>--model witten-sander grows round a point: leave it at point</source>
        <translation>--model witten-sander 围绕一个点生长：请保持为 point</translation>
    </message>
</context>
<context>
    <name>WindowRunHost</name>
    <message>
        <source>XY Plot</source>
        <translation>XY数据描点</translation>
    </message>
    <message>
        <source>DLA Demo</source>
        <translation>DLA演示</translation>
    </message>
    <message>
        <source>Seed %1</source>
        <translation>种子 %1</translation>
    </message>
    <message>
        <source>XY plot of %1</source>
        <translation>XY数据描点：%1</translation>
    </message>
    <message>
        <source>DLA cluster, %1 particles, seed %2</source>
        <translation>DLA团簇，%1 个粒子，种子 %2</translation>
    </message>
</context>
<context>
    <name>kelvane::gui::AboutBox</name>
    <message>
        <source>Notes:</source>
        <translation>说明：</translation>
    </message>
    <message>
        <source>2. DLA demonstration:</source>
        <translation>2、DLA演示：</translation>
    </message>
    <message>
        <source>The Kelvane team</source>
        <translation>Kelvane 开发组</translation>
    </message>
    <message>
        <source>December 2026</source>
        <translation>2026年12月</translation>
    </message>
    <message>
        <source>kelvane@example.com</source>
        <translation>kelvane@example.com</translation>
    </message>
    <message>
        <source>https://example.org/kelvane/</source>
        <translation>https://example.org/kelvane/</translation>
    </message>
    <message>
        <source>Made for the computational physics course.</source>
        <translation>此程序为计算物理课设计。</translation>
    </message>
    <message>
        <source>A colour per hundred points; set the speed and XY scaling.</source>
        <translation>每一百个点用一种颜色显示，可以控制显示速度以及XY缩放。</translation>
    </message>
    <message>
        <source>1. Plots files strictly in two columns, x then y:</source>
        <translation>1、用于对严格按照下列格式的文件做图，也就是xy排为两列的</translation>
    </message>
    <message>
        <source>Its own random walk makes the points one by one; thanks to the course&apos;s notes on the DLA model.</source>
        <translation>数据点由程序自带的随机行走模拟逐个生成，感谢课程的DLA模型讲义。</translation>
    </message>
    <message>
        <source>4. Computational physics is fun; write your own programs!</source>
        <translation>4、计算物理是这么好玩，希望大家多自己编程。</translation>
    </message>
    <message>
        <source>5. The program still has defects; use it at your own risk.</source>
        <translation>5、程序还存在缺陷，一切后果，盖不负责。</translation>
    </message>
    <message>
        <source>3. Floats become integers: X=0 or Y=0 may seem unreachable</source>
        <translation>3、因为浮点数转整数，造成了表面上无法达到X=0或者Y=0的状态</translation>
    </message>
</context>
<context>
    <name>kelvane::gui::MainWindow</name>
    <message>
        <source>XY Plot</source>
        <translation>XY数据描点</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>打开(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Plot</source>
        <translation>绘图(&amp;P)</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>输出(&amp;S)</translation>
    </message>
    <message>
        <source>DLA Demo</source>
        <translation>DLA演示</translation>
    </message>
    <message>
        <source>&amp;Demo</source>
        <translation>演示(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>说明(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>关闭(&amp;C)</translation>
    </message>
    <message>
        <source>Hide Plot Window</source>
        <translation>关闭绘图窗口</translation>
    </message>
</context>
<context>
    <name>kelvane::gui::PlotWindow</name>
    <message>
        <source>XY Scatter Plot</source>
        <translation>XY散点图</translation>
    </message>
    <message>
        <source>Empty plot</source>
        <translation>空白绘图</translation>
    </message>
</context>
<context>
    <name>kelvane::gui::SavePictureDialog</name>
    <message>
        <source>JPEG Image File (*.jpg)</source>
        <translation>JPEG Image File (*.jpg)</translation>
    </message>
    <message>
        <source>Bitmaps (*.bmp)</source>
        <translation>Bitmaps (*.bmp)</translation>
    </message>
    <message>
        <source>PNG Image File (*.png)</source>
        <translation>PNG Image File (*.png)</translation>
    </message>
    <message>
        <source>GIF Animation (*.gif)</source>
        <translation>GIF Animation (*.gif)</translation>
    </message>
    <message>
        <source>%1 does not exist.
Create the file?</source>
        <translation>%1 不存在。
要创建这个文件吗？</translation>
    </message>
</context>
</TS>
